/*
 * Owns the audio server and drives sound once per animate step. Components register here, and a
 * source that starts a sound also joins a second list. Each step drops the sources that fell
 * silent, pushes changes of the others, sends the listener's pose if needed and then advances the
 * server. The lists hold plain pointers, so components must be removed before they go, and the
 * module detaches those still listed when it goes first.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Reflection.h"

namespace ws {

AudioModule* AudioModule::current() { return Engine::hasCurrent() ? Engine::current().module<AudioModule>() : nullptr; }

AudioServer* currentAudio() {
    AudioModule* m = AudioModule::current();
    return m ? &m->server() : nullptr;
}

AudioModule::AudioModule(std::unique_ptr<AudioServer> server)
    : m_server(server ? std::move(server) : std::make_unique<NullAudio>()) {
    m_server->setMasterVolume(AudioListener::volume());
    m_server->setPaused(AudioListener::pause());
}

AudioModule::~AudioModule() {
    // Components that outlive the module (it went before their scene) must not call back.
    for (AudioSource* s : m_sources) s->detach();
    // A disabled source that was played is in this list but not in the registered one. A source in
    // both is detached twice, which just resets the same fields.
    for (AudioSource* s : m_sounding) s->detach();
    // Detaching does not call remove, so the list does not change while it is walked.
    for (AudioListener* l : m_listeners) l->detach();
}

void AudioModule::attach(Engine& e) {
    // Components enabled before the module came register now; later ones register themselves.
    for (AudioSource* s : e.findObjectsOfType<AudioSource>()) s->ensureSource(this);
    for (AudioListener* l : e.findObjectsOfType<AudioListener>()) l->listenTo(*this);
    e.assets().registerLoader<AudioClip>([](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        return AudioClip::load(name, dir);
    });
}

AudioClipId AudioModule::upload(AudioClip& clip) { return clip.idOn(*m_server); }

void AudioModule::add(AudioSource& s) {
    if (std::find(m_sources.begin(), m_sources.end(), &s) == m_sources.end()) m_sources.push_back(&s);
}

void AudioModule::remove(AudioSource& s) {
    // Order does not matter here, so the last entry fills the gap: removing A from A, B, C leaves
    // C, B.
    if (auto it = std::find(m_sources.begin(), m_sources.end(), &s); it != m_sources.end()) {
        *it = m_sources.back();
        m_sources.pop_back();
    }
    // A pointer left here would be followed in the next animate step, when the source may no
    // longer exist.
    std::erase(m_sounding, &s);
}

void AudioModule::sounding(AudioSource& s) {
    // The flag saves a search and keeps a source that starts several sounds from being listed
    // twice.
    if (!s.m_listed) {
        s.m_listed = true;
        m_sounding.push_back(&s);
    }
}

void AudioModule::add(AudioListener& l) {
    if (std::find(m_listeners.begin(), m_listeners.end(), &l) == m_listeners.end()) m_listeners.push_back(&l);
}

void AudioModule::remove(AudioListener& l) {
    // Erasing keeps the order of the others, which decides who is heard next.
    std::erase(m_listeners, &l);
    // Forgets the removed listener, so the next one counts as new and its pose is sent even if it
    // did not move.
    if (m_heard == &l) m_heard = nullptr;
}

void AudioModule::pushListener() {
    // The first enabled one is heard; a destroyed one is skipped until its removal at frame end.
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [](AudioListener* l) { return l->isActiveAndEnabled(); });
    // With no active listener the server keeps its last pose, and a pending move stays flagged.
    if (it == m_listeners.end()) return;
    if (*it == m_heard && !m_listenerMoved) return;
    m_heard = *it;
    m_listenerMoved = false;
    m_server->setListener(m_heard->transform().position(), m_heard->transform().rotation());
}

void AudioModule::animate(float /*delta*/, float unscaledDelta) {
    std::erase_if(m_sounding, [&](AudioSource* s) {
        if (!s->stillSounding()) {
            // Cleared so that the next start can list the source again.
            s->m_listed = false;
            return true;
        }
        s->pushChanges();
        return false;
    });
    pushListener();
    // Runs last, so the server advances with the settings and pose pushed just before.
    m_server->update(unscaledDelta);
}

void registerAudioComponents(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource");
    types.add<AudioListener>("AudioListener");
}

}  // namespace ws
