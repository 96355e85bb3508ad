#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Reflection.h"

namespace ws {

AudioServer* currentAudio() {
    if (!Engine::hasCurrent()) return nullptr;
    auto* m = Engine::current().module<AudioModule>();
    return m ? &m->server() : nullptr;
}

AudioModule::AudioModule(std::unique_ptr<AudioServer> server)
    : m_server(server ? std::move(server) : std::make_unique<NullAudio>()) {
    m_server->setMasterVolume(AudioListener::volume());
    m_server->setPaused(AudioListener::pause());
}

void AudioModule::attach(Engine& e) {
    e.assets().registerLoader<AudioClip>([](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        return AudioClip::load(name, dir);
    });
}

AudioClipId AudioModule::upload(AudioClip& clip) { return clip.idOn(*m_server); }

void AudioModule::animate(float /*delta*/, float unscaledDelta) {
    Engine& e = Engine::current();
    for (AudioSource* s : e.findObjectsOfType<AudioSource>()) s->sync();
    if (auto* l = e.findObjectOfType<AudioListener>())
        m_server->setListener(l->transform().position(), l->transform().rotation());
    m_server->update(unscaledDelta);
}

void registerAudioComponents(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource");
    types.add<AudioListener>("AudioListener");
}

}  // namespace ws
