// Sound in scenes: AudioClip assets (WAV files under content/sounds, loaded by name), AudioSource
// components that push their state to the audio server, the AudioListener with the global volume
// and pause, and the module that updates them every frame.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioServer.h"
#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace ws {

template <class T> class TypeBuilder;

class AudioClip : public Asset {
public:
    WavData pcm;
    AudioClipId id;  ///< on the server, created on first use
    float length() const { return pcm.duration(); }
};

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;

    /// Plays the clip from the start.
    void play();
    void stop();
    void pause();
    bool isPlaying() const;
    /// Plays `c` over whatever is playing, at volume x scale.
    void playOneShot(AudioClip* c, float volumeScale = 1);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Pushes volume, pitch, loop and position to the server.
    void sync();

    static void reflect(TypeBuilder<AudioSource>& t);

private:
    AudioSourceId ensureSource();
    AudioSourceId m_source;
};

class AudioListener : public Component {
public:
    /// Global volume 0..1 and global pause, as the game sets them.
    static void setVolume(float v);
    static float volume();
    static void setPause(bool p);
    static bool pause();
};

class AudioModule : public EngineModule {
public:
    explicit AudioModule(std::unique_ptr<AudioServer> server);
    void attach(Engine& e) override;
    void animate(float dt, float unscaledDt) override;
    AudioServer& server() { return *m_server; }
    AudioClipId upload(AudioClip& c);

private:
    std::unique_ptr<AudioServer> m_server;
};

/// The current engine's audio server, or nullptr when no audio module is installed.
AudioServer* currentAudio();

void registerAudioComponents(TypeRegistry& types);

}  // namespace ws
