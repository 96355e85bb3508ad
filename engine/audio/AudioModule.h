// Sound in the frame: owns the audio server, registers the AudioClip loader, and in the animate
// phase pushes every playing source's settings and position, moves the listener to the active
// AudioListener and advances the server on unscaled time (sound goes on while the game is frozen;
// the global pause is what holds it).
// Depends on the engine, AudioServer, AudioSource and AudioListener.
#pragma once

#include <memory>

#include "engine/audio/AudioServer.h"
#include "engine/scene/Engine.h"

namespace ws {

class AudioClip;
class TypeRegistry;

class AudioModule : public EngineModule {
public:
    /// Takes the server (a null pointer installs the silent NullAudio) and applies the global
    /// volume and pause to it.
    explicit AudioModule(std::unique_ptr<AudioServer> server);
    void attach(Engine& e) override;
    void animate(float delta, float unscaledDelta) override;

    AudioServer& server() { return *m_server; }
    /// The clip's id on this module's server, uploading it on first use.
    AudioClipId upload(AudioClip& clip);

private:
    std::unique_ptr<AudioServer> m_server;
};

/// The current engine's audio server, or nullptr when no audio module is installed.
AudioServer* currentAudio();

/// Registers AudioSource and AudioListener.
void registerAudioComponents(TypeRegistry& types);

}  // namespace ws
