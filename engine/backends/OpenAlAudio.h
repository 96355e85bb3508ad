// The audio server on OpenAL Soft. Clips become AL buffers, each source an AL source, and each
// one-shot borrows a pooled AL source that follows its owner. Positions are sent relative to the
// listener so that spatial blend can pull a sound toward the head.
// Depends on NullAudio (bookkeeping) and, in the .cpp only, OpenAL. Limits: at most
// kMaxOneShots one-shots sound at once (the oldest is cut); main-loop use only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/audio/NullAudio.h"

namespace ws {

class OpenAlAudio : public NullAudio {
public:
    /// One-shot voices that may sound at the same time over all sources.
    static constexpr int kMaxOneShots = 48;

    ~OpenAlAudio() override;
    const char* name() const override;

    AudioClipId createClip(const WavData& pcm, std::string_view name) override;
    void destroyClip(AudioClipId clip) override;
    AudioSourceId createSource() override;
    void destroySource(AudioSourceId source) override;
    void setClip(AudioSourceId source, AudioClipId clip) override;
    void setSettings(AudioSourceId source, const AudioSourceSettings& settings) override;
    void play(AudioSourceId source) override;
    void stop(AudioSourceId source) override;
    void pause(AudioSourceId source) override;
    bool isPlaying(AudioSourceId source) const override;
    float playbackTime(AudioSourceId source) const override;
    void playOneShot(AudioSourceId source, AudioClipId clip, float volumeScale = 1.0f) override;
    void setListener(Vec3 position, Quat rotation) override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;
    void update(float dt) override;

    /// Loopback devices only: mixes `frames` stereo frames of signed 16-bit samples into `out`
    /// (which must hold 2 x frames values) and advances playback by that much. False otherwise.
    bool renderLoopback(std::span<int16_t> out, int frames);
    /// Output rate of the device in Hz.
    int sampleRate() const;

    struct Impl;

private:
    explicit OpenAlAudio(std::unique_ptr<Impl> impl);
    friend std::unique_ptr<AudioServer> createOpenAlAudio();
    friend std::unique_ptr<OpenAlAudio> createOpenAlLoopbackAudio(int sampleRate);

    // The AL names behind checked ids; 0 for unknown or stale ones.
    unsigned mainVoice(AudioSourceId id) const;
    unsigned buffer(AudioClipId id) const;
    enum class Push { All, Position };
    void pushSource(AudioSourceId id, Push what = Push::All);
    void reclaimOneShots(bool all, AudioSourceId owner);

    std::unique_ptr<Impl> m_impl;
};

/// Opens the default sound device. With no device it logs one warning ("No sound device;
/// running silent") and returns the silent NullAudio.
std::unique_ptr<AudioServer> createOpenAlAudio();

/// An OpenAL server on a loopback device (no driver, no real time): the caller pulls the mix with
/// renderLoopback(). nullptr (and an error line) if the extension is missing.
std::unique_ptr<OpenAlAudio> createOpenAlLoopbackAudio(int sampleRate = 44100);

}  // namespace ws
