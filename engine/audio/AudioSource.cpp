#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace ws {

AudioServer* AudioSource::ensureSource() {
    AudioServer* s = currentAudio();
    if (!s) return nullptr;
    if (s != m_server || !s->sourceExists(m_source)) {
        m_server = s;
        m_source = s->createSource();
    }
    return m_source ? s : nullptr;
}

void AudioSource::sync() {
    if (!m_server || !m_source) return;
    AudioSourceSettings st;
    st.volume = mute ? 0.0f : volume;
    st.pitch = pitch;
    st.loop = loop;
    st.position = transform().position();
    st.spatialBlend = spatialBlend;
    st.minDistance = minDistance;
    st.maxDistance = maxDistance;
    m_server->setSettings(m_source, st);
}

void AudioSource::play() {
    AudioClip* c = clip.getOrNull();
    if (!c) {
        Log::warning("AudioSource on '" + objectName() + "' has no clip to play");
        return;
    }
    AudioServer* s = ensureSource();
    if (!s) return;
    AudioClipId id = c->idOn(*s);
    if (!id) return;  // the server logged why
    s->setClip(m_source, id);
    sync();
    s->play(m_source);
}

void AudioSource::stop() {
    if (m_server && m_source) m_server->stop(m_source);
}

void AudioSource::pause() {
    if (m_server && m_source) m_server->pause(m_source);
}

void AudioSource::unPause() {
    if (m_server && m_source && m_server->isPaused(m_source)) m_server->play(m_source);
}

bool AudioSource::isPlaying() const { return m_server && m_source && m_server->isPlaying(m_source); }

float AudioSource::time() const { return m_server && m_source ? m_server->playbackTime(m_source) : 0.0f; }

void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
    if (!c) {
        Log::warning("AudioSource on '" + objectName() + "' was given no clip for a one-shot");
        return;
    }
    AudioServer* s = ensureSource();
    if (!s) return;
    AudioClipId id = c->idOn(*s);
    if (!id) return;
    sync();
    s->playOneShot(m_source, id, volumeScale);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    if (m_server && m_source && currentAudio() == m_server) m_server->destroySource(m_source);
    m_server = nullptr;
    m_source = {};
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unPause);
}

}  // namespace ws
