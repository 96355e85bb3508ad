// The audio server: clips (PCM uploaded once), sources that play them (a main voice plus any
// number of one-shots), one listener, a global volume and a global pause. Components hold ids into
// it and push what changed; only a backend talks to a sound library.
// Depends on engine/math, engine/core (handles) and engine/audio/Wav.h. Limits: main-loop use only; no streaming, no
// effects; spatial blend between 2D and 3D pulls the sound toward the listener's head rather than
// cross-fading two mixes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Wav.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace ws {

struct AudioClipTag;
struct AudioSourceTag;
/// A clip held by the server; empty is "none". Slots are reused under a new generation, so a
/// stale id never reaches the clip that took its place.
using AudioClipId = Handle<AudioClipTag>;
/// A source held by the server; empty is "none". Stale ids are refused like clip ids.
using AudioSourceId = Handle<AudioSourceTag>;

/// "index:generation", as log lines name an id.
template <class Tag>
std::string audioIdText(Handle<Tag> id) {
    return std::to_string(id.index()) + ":" + std::to_string(id.generation());
}

/// The mixer bus a source plays through; the player sets each bus's gain apart from the master.
enum class AudioBus : uint8_t { Effects, Music };
inline constexpr size_t kAudioBusCount = 2;

/// Everything about a source that is not its clip or its play state.
struct AudioSourceSettings {
    float volume = 1.0f;        ///< gain, clamped to [0, 1]
    float pitch = 1.0f;         ///< playback speed factor, clamped to [0.01, 10]; NaN reads as 1
    bool loop = false;          ///< the main voice wraps at the clip's end
    Vec3 position{};            ///< world position, metres (used in proportion to spatialBlend)
    float spatialBlend = 0.0f;  ///< 0 = 2D (no panning, no distance fall-off) .. 1 = fully 3D
    float minDistance = 1.0f;   ///< metres within which a 3D sound is at full volume
    float maxDistance = 500.0f; ///< metres beyond which a 3D sound gets no quieter
    constexpr bool operator==(const AudioSourceSettings&) const = default;
};

/// One start of a sound, kept so headless runs and tests can see what played.
struct AudioPlayRecord {
    AudioSourceId source;
    AudioClipId clip;
    std::string clipName;
    bool oneShot = false;   ///< playOneShot rather than play
    float volume = 1.0f;    ///< source volume times the one-shot scale
    float pitch = 1.0f;
    double time = 0.0;      ///< server time (sum of update() steps), seconds
};

class AudioServer {
public:
    virtual ~AudioServer() { m_life->alive = false; }

    /// Cleared when the server goes, so that assets which outlive it do not call into it.
    const std::shared_ptr<Life>& life() const { return m_life; }

    /// Short name of the implementation: "null", "openal" or "openal-loopback".
    virtual const char* name() const = 0;

    // --- clips ---
    /// Takes a copy of the PCM; an unplayable layout logs an error and gives an invalid id.
    virtual AudioClipId createClip(const WavData& pcm, std::string_view name) = 0;
    /// Parses WAV bytes and creates a clip; a broken file logs an error naming `name`.
    AudioClipId createClipFromWav(std::span<const uint8_t> wavFile, std::string_view name);
    /// Reads a WAV file and creates a clip named after the path; errors are logged.
    AudioClipId loadClipFile(const std::string& path);
    /// Frees a clip; sources playing it stop and lose it.
    virtual void destroyClip(AudioClipId clip) = 0;
    virtual bool clipExists(AudioClipId clip) const = 0;
    /// Seconds at pitch 1; 0 for an unknown clip.
    virtual float clipLength(AudioClipId clip) const = 0;
    /// The name given at creation; empty for an unknown clip.
    virtual std::string clipName(AudioClipId clip) const = 0;

    // --- sources ---
    /// A new silent source with default settings; invalid (and logged) if the backend ran out.
    virtual AudioSourceId createSource() = 0;
    /// Stops and frees a source and its one-shots.
    virtual void destroySource(AudioSourceId source) = 0;
    virtual bool sourceExists(AudioSourceId source) const = 0;
    /// The clip the main voice plays; changing it stops the main voice.
    virtual void setClip(AudioSourceId source, AudioClipId clip) = 0;
    virtual AudioClipId clip(AudioSourceId source) const = 0;
    virtual void setSettings(AudioSourceId source, const AudioSourceSettings& settings) = 0;
    /// The settings as stored (after clamping); defaults for an unknown source.
    virtual AudioSourceSettings settings(AudioSourceId source) const = 0;

    /// Starts the main voice from the beginning, or resumes it if the source was paused.
    /// A source without a clip logs a warning and stays silent.
    virtual void play(AudioSourceId source) = 0;
    /// Stops the main voice and every one-shot of the source.
    virtual void stop(AudioSourceId source) = 0;
    /// Holds the main voice and the one-shots where they are; play() resumes them.
    virtual void pause(AudioSourceId source) = 0;
    /// True while the main voice or a one-shot sounds, or is only held by the global pause.
    virtual bool isPlaying(AudioSourceId source) const = 0;
    /// True after pause() until play() or stop().
    virtual bool isPaused(AudioSourceId source) const = 0;
    /// Seconds into the clip of the main voice (0 when stopped).
    virtual float playbackTime(AudioSourceId source) const = 0;
    /// Plays `clip` once on the source, over whatever it plays already, at volume x volumeScale
    /// (scale clamped to >= 0); it follows the source's pitch and position and ignores loop.
    virtual void playOneShot(AudioSourceId source, AudioClipId clip, float volumeScale = 1.0f) = 0;

    /// Convenience setters over settings()/setSettings().
    void setVolume(AudioSourceId source, float volume);
    void setPitch(AudioSourceId source, float pitch);
    void setLoop(AudioSourceId source, bool loop);
    void setPosition(AudioSourceId source, Vec3 position);
    void setSpatialBlend(AudioSourceId source, float blend);

    // --- listener and global state ---
    /// The ears: world position (metres) and rotation (z forward, y up).
    virtual void setListener(Vec3 position, Quat rotation) = 0;
    virtual Vec3 listenerPosition() const = 0;
    virtual Quat listenerRotation() const = 0;
    /// Gain applied to everything, clamped to [0, 1]; default 1.
    virtual void setMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;
    /// Holds every sound, and sounds started while paused, until unpaused.
    virtual void setPaused(bool paused) = 0;
    virtual bool paused() const = 0;

    /// Advances the server clock by `dt` unscaled seconds (negative or NaN counts as 0); voices
    /// that finished are reclaimed.
    virtual void update(float dt) = 0;
    /// Server time in seconds: the sum of update() steps.
    virtual double time() const = 0;

    /// Every play and one-shot since the last clear, oldest first (bounded; the oldest half is
    /// dropped when full).
    virtual const std::vector<AudioPlayRecord>& playHistory() const = 0;
    virtual void clearPlayHistory() = 0;

private:
    std::shared_ptr<Life> m_life = std::make_shared<Life>();
};

}  // namespace ws
