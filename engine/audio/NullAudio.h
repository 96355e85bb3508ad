// The silent audio server: keeps every clip, source and listener setting and plays nothing, but
// tracks play state on its own clock so headless runs behave as if sound were heard (a voice
// sounds for the clip's length divided by the pitch, loops wrap, pauses hold). Clips and sources sit
// in slot tables, and only sources that sound are visited each update, so a thousand silent
// sources cost nothing per frame.
// Depends on AudioServer and the log. Limits: no mixing; volume and position are only stored.
// The sound-library backend derives from it and reuses its bookkeeping.
#pragma once

#include "engine/audio/AudioServer.h"
#include "engine/core/Handle.h"

namespace ws {

class NullAudio : public AudioServer {
public:
    const char* name() const override { return "null"; }

    AudioClipId createClip(const WavData& pcm, std::string_view name) override;
    void destroyClip(AudioClipId clip) override;
    bool clipExists(AudioClipId clip) const override;
    float clipLength(AudioClipId clip) const override;
    std::string clipName(AudioClipId clip) const override;

    AudioSourceId createSource() override;
    void destroySource(AudioSourceId source) override;
    bool sourceExists(AudioSourceId source) const override;
    void setClip(AudioSourceId source, AudioClipId clip) override;
    AudioClipId clip(AudioSourceId source) const override;
    void setSettings(AudioSourceId source, const AudioSourceSettings& settings) override;
    AudioSourceSettings settings(AudioSourceId source) const override;

    void play(AudioSourceId source) override;
    void stop(AudioSourceId source) override;
    void pause(AudioSourceId source) override;
    bool isPlaying(AudioSourceId source) const override;
    bool isPaused(AudioSourceId source) const override;
    float playbackTime(AudioSourceId source) const override;
    void playOneShot(AudioSourceId source, AudioClipId clip, float volumeScale = 1.0f) override;

    void setListener(Vec3 position, Quat rotation) override;
    Vec3 listenerPosition() const override { return m_listenerPosition; }
    Quat listenerRotation() const override { return m_listenerRotation; }
    void setMasterVolume(float volume) override;
    float masterVolume() const override { return m_masterVolume; }
    void setPaused(bool paused) override { m_paused = paused; }
    bool paused() const override { return m_paused; }

    void update(float dt) override;
    double time() const override { return m_time; }

    const std::vector<AudioPlayRecord>& playHistory() const override { return m_history; }
    void clearPlayHistory() override { m_history.clear(); }

    /// Settings with every field forced into its documented range.
    static AudioSourceSettings sanitize(const AudioSourceSettings& settings);

protected:
    struct Clip {
        std::string name;
        float length = 0.0f;  // seconds at pitch 1
    };
    struct Voice {
        AudioClipId clip;
        float time = 0.0f;  // seconds into the clip
        float volumeScale = 1.0f;
    };
    struct Source {
        AudioSourceSettings settings;
        AudioClipId clip;
        bool playing = false;  // the main voice is started (it may be held by a pause)
        bool paused = false;   // held by pause() on this source
        float time = 0.0f;     // main voice, seconds into the clip
        std::vector<Voice> oneShots;
        bool listed = false;   // in the sounding list
        bool sounding() const { return playing || !oneShots.empty(); }
    };

    /// nullptr for unknown ids.
    const Source* findSource(AudioSourceId id) const;
    const Clip* findClip(AudioClipId id) const;
    /// Like findSource, but logs an error for a non-zero unknown id (`what` names the operation).
    Source* requireSource(AudioSourceId id, const char* what);
    /// Sources that were started and may still sound (some may have stopped since the last update).
    const std::vector<AudioSourceId>& soundingSources() const { return m_sounding; }
    /// Calls f(AudioSourceId, const Source&) for every source.
    template <class F>
    void forEachSource(F&& f) const {
        m_sources.forEach(f);
    }

private:
    void record(AudioSourceId source, AudioClipId clip, bool oneShot, float volume, float pitch);
    void listSounding(AudioSourceId id, Source& s);

    SlotTable<AudioClipTag, Clip> m_clips;
    SlotTable<AudioSourceTag, Source> m_sources;
    std::vector<AudioSourceId> m_sounding;
    Vec3 m_listenerPosition{};
    Quat m_listenerRotation = Quat::identity();
    float m_masterVolume = 1.0f;
    bool m_paused = false;
    double m_time = 0.0;
    std::vector<AudioPlayRecord> m_history;
};

}  // namespace ws
