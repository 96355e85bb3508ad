// Sound in the frame: owns the audio server and registers the AudioClip loader. Sources and
// listeners register here while enabled; in the animate phase the module pushes only what changed
// (a sounding source's fields or position, the heard listener's pose when it moved or another
// took over) and advances the server on unscaled time (sound goes on while the game is frozen;
// the global pause is what holds it). Silent sources cost nothing per frame.
// Depends on the engine, AudioServer, AudioSource and AudioListener.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioServer.h"
#include "engine/scene/Engine.h"

namespace ws {

class AudioClip;
class AudioListener;
class AudioSource;
class TypeRegistry;

class AudioModule : public EngineModule {
public:
    /// Takes the server (a null pointer installs the silent NullAudio) and applies the global
    /// volume and pause to it.
    explicit AudioModule(std::unique_ptr<AudioServer> server);
    ~AudioModule() override;
    void attach(Engine& e) override;
    void animate(float delta, float unscaledDelta) override;

    AudioServer& server() { return *m_server; }
    /// The clip's id on this module's server, uploading it on first use.
    AudioClipId upload(AudioClip& clip);

    /// The current engine's module, or nullptr (quietly) when there is none.
    static AudioModule* current();

    // Registration, for AudioSource and AudioListener.
    void add(AudioSource& s);
    void remove(AudioSource& s);
    /// The source started a sound: it is visited each frame until it falls silent.
    void sounding(AudioSource& s);
    void add(AudioListener& l);
    void remove(AudioListener& l);
    void listenerMoved() { m_listenerMoved = true; }

    /// Registered sources and listeners (enabled ones).
    int sourceCount() const { return int(m_sources.size()); }
    int listenerCount() const { return int(m_listeners.size()); }

private:
    void pushListener();

    std::unique_ptr<AudioServer> m_server;
    std::vector<AudioSource*> m_sources;    // registered, in no particular order
    std::vector<AudioSource*> m_sounding;   // started and maybe still sounding
    std::vector<AudioListener*> m_listeners;  // in the order they were enabled
    const AudioListener* m_heard = nullptr;   // the one the server's listener was last set from
    bool m_listenerMoved = false;
};

/// The current engine's audio server, or nullptr when no audio module is installed.
AudioServer* currentAudio();

/// Registers AudioSource and AudioListener.
void registerAudioComponents(TypeRegistry& types);

}  // namespace ws
