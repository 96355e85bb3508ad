// A sound asset: the PCM of a WAV file under content/sounds, named without folder or extension
// ("shot" is content/sounds/shot.wav). It is uploaded to the audio server the first time it plays,
// and freed there when the asset goes (if the server is still there).
// Depends on Wav, AudioServer and the asset database. Limits: whole clips in memory, no streaming;
// one server per clip (the one of the engine that loaded it).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioServer.h"
#include "engine/audio/Wav.h"
#include "engine/core/Asset.h"

namespace ws {

class AudioClip : public Asset {
public:
    AudioClip() = default;
    ~AudioClip() override;

    WavData pcm;

    /// Seconds at pitch 1.
    float length() const { return pcm.duration(); }
    /// Frames per second.
    int frequency() const { return pcm.sampleRate; }
    int channels() const { return pcm.channels; }
    /// Sample frames.
    size_t samples() const { return pcm.frameCount(); }

    /// The clip's id on `server`, uploading it the first time; invalid if the PCM is unusable.
    AudioClipId idOn(AudioServer& server);

    /// Loads `contentDir`/sounds/NAME.wav; "sounds/NAME" and "NAME.wav" name the same file. A name
    /// that leaves the sounds folder, a missing file or a broken one gives nullptr and an error line.
    static std::unique_ptr<AudioClip> load(const std::string& name, const std::string& contentDir);

private:
    /// Frees the upload, if its server is still there.
    void release();

    AudioServer* m_server = nullptr;
    std::weak_ptr<Life> m_serverLife;
    AudioClipId m_id;
};

}  // namespace ws
