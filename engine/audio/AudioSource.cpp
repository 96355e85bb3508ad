#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace ws {

AudioServer* currentAudio() {
    if (!Engine::hasCurrent()) return nullptr;
    auto* m = Engine::current().module<AudioModule>();
    return m ? &m->server() : nullptr;
}

namespace {
// Global volume and pause are remembered when no server is installed.
float g_volume = 1;
bool g_paused = false;
}  // namespace

AudioModule::AudioModule(std::unique_ptr<AudioServer> server) : m_server(std::move(server)) {
    m_server->setMasterVolume(g_volume);
    m_server->setPaused(g_paused);
}

void AudioModule::attach(Engine& e) {
    e.assets().registerLoader<AudioClip>([](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        std::string path = dir + "/sounds/" + name + (name.ends_with(".wav") ? "" : ".wav");
        auto clip = std::make_unique<AudioClip>();
        std::string error;
        if (!Wav::readFile(path, clip->pcm, error)) {
            Log::error(error);
            return nullptr;
        }
        return clip;
    });
}

AudioClipId AudioModule::upload(AudioClip& c) {
    if (!c.id || !m_server->clipExists(c.id)) c.id = m_server->createClip(c.pcm, c.name());
    return c.id;
}

void AudioModule::animate(float /*dt*/, float unscaledDt) {
    Engine& e = Engine::current();
    for (auto* s : e.findObjectsOfType<AudioSource>()) s->sync();
    if (auto* l = e.findObjectOfType<AudioListener>())
        m_server->setListener(l->transform().position(), l->transform().rotation());
    m_server->update(unscaledDt);
}

AudioSourceId AudioSource::ensureSource() {
    AudioServer* s = currentAudio();
    if (!s) return {};
    if (!m_source || !s->sourceExists(m_source)) m_source = s->createSource();
    return m_source;
}

void AudioSource::sync() {
    AudioServer* s = currentAudio();
    if (!s || !m_source) return;
    AudioSourceSettings st;
    st.volume = mute ? 0 : volume;
    st.pitch = pitch;
    st.loop = loop;
    st.position = transform().position();
    st.spatialBlend = spatialBlend;
    s->setSettings(m_source, st);
}

void AudioSource::play() {
    AudioServer* s = currentAudio();
    AudioSourceId id = ensureSource();
    if (!s || !id) return;
    auto* m = Engine::current().module<AudioModule>();
    if (AudioClip* c = clip.getOrNull()) s->setClip(id, m->upload(*c));
    sync();
    s->play(id);
}

void AudioSource::stop() {
    if (AudioServer* s = currentAudio(); s && m_source) s->stop(m_source);
}

void AudioSource::pause() {
    if (AudioServer* s = currentAudio(); s && m_source) s->pause(m_source);
}

bool AudioSource::isPlaying() const {
    AudioServer* s = currentAudio();
    return s && m_source && s->isPlaying(m_source);
}

void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
    AudioServer* s = currentAudio();
    AudioSourceId id = ensureSource();
    if (!s || !id || !c) return;
    sync();
    s->playOneShot(id, Engine::current().module<AudioModule>()->upload(*c), volumeScale);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    if (AudioServer* s = currentAudio(); s && m_source) s->destroySource(m_source);
    m_source = {};
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip).field("volume", &AudioSource::volume).field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop).field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute).field("spatialBlend", &AudioSource::spatialBlend)
        .method("Play", &AudioSource::play).method("Stop", &AudioSource::stop);
}

void AudioListener::setVolume(float v) {
    g_volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (AudioServer* s = currentAudio()) s->setMasterVolume(g_volume);
}
float AudioListener::volume() { return g_volume; }
void AudioListener::setPause(bool p) {
    g_paused = p;
    if (AudioServer* s = currentAudio()) s->setPaused(p);
}
bool AudioListener::pause() { return g_paused; }

void registerAudioComponents(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource");
    types.add<AudioListener>("AudioListener");
}

}  // namespace ws
