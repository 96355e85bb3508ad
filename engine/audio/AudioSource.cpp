/*
 * Plays clips for a component through a source held by the audio server. That source is made on
 * enabling or on the first play, and made anew if the module changed or the id no longer exists
 * there. Playing gets the clip's id, sends the settings, starts the voice and lists the component
 * with the module, which then asks for changes each frame until the sound ends. The last settings
 * sent are cached, so an unchanged frame sends none.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace ws {

AudioServer* AudioSource::ensureSource(AudioModule* m) {
    if (!m) return nullptr;
    if (m != m_module || !m->server().sourceExists(m_source)) {
        release();
        m_module = m;
        m_server = &m->server();
        m_source = m_server->createSource();
        // A new server source has no pose yet, so the next settings must read the transform
        // instead of the cached position.
        m_moved = true;
        if (!m_observing) {
            transform().addObserver(this);
            m_observing = true;
        }
        // Registered while enabled; a disabled source that is played only lives until destroyed.
        if (isActiveAndEnabled()) m_module->add(*this);
    }
    // Null when the server could not make a source; callers stop there.
    return m_source ? m_server : nullptr;
}

void AudioSource::release() {
    if (m_observing) {
        transform().removeObserver(this);
        m_observing = false;
    }
    if (m_module) {
        m_module->remove(*this);
        if (m_source) m_server->destroySource(m_source);
    }
    // Comes last, because removing and destroying need the pointers and the id that it clears.
    detach();
}

// Forgets the module and server without calling either, so the module's destructor can use it
// while walking its lists.
void AudioSource::detach() {
    m_module = nullptr;
    m_server = nullptr;
    m_source = {};
    m_listed = false;
}

AudioSourceSettings AudioSource::wanted() {
    AudioSourceSettings st;
    // A volume of 0.8 on a bus at 0.5 gives 0.4. The master volume is left to the server.
    st.volume = mute ? 0.0f : volume * AudioListener::busVolume(bus);
    st.pitch = pitch;
    st.loop = loop;
    // Reading the pose re-arms the transform's change notice.
    st.position = m_moved ? transform().position() : m_pushed.position;
    m_moved = false;
    st.spatialBlend = spatialBlend;
    st.minDistance = minDistance;
    st.maxDistance = maxDistance;
    return st;
}

void AudioSource::sync() {
    if (!m_server || !m_source) return;
    // Forces a fresh read of the pose, so a sound starts where the object is now.
    m_moved = true;
    m_pushed = wanted();
    m_server->setSettings(m_source, m_pushed);
}

void AudioSource::pushChanges() {
    if (!m_server || !m_source) return;
    AudioSourceSettings st = wanted();
    // Compares with the values as sent, not with the server's clamped copy: a volume of 2 is
    // stored there as 1 and would look changed every frame.
    if (st == m_pushed) return;
    m_pushed = st;
    m_server->setSettings(m_source, st);
}

bool AudioSource::stillSounding() const {
    // A paused source counts as sounding, so it stays listed and its changes still reach the
    // server.
    return m_server && m_source && (m_server->isPlaying(m_source) || m_server->isPaused(m_source));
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
    // Sent before the start, so the voice begins with the current volume, pitch and position.
    sync();
    s->play(m_source);
    // The module pointer is set here, since ensureSource returned a server.
    m_module->sounding(*this);
}

void AudioSource::stop() {
    if (m_server && m_source) m_server->stop(m_source);
}

void AudioSource::pause() {
    if (m_server && m_source) m_server->pause(m_source);
}

void AudioSource::unPause() {
    // The test for a pause matters: play on a source that is not paused would start its voice from
    // the beginning.
    if (m_server && m_source && m_server->isPaused(m_source)) {
        sync();
        m_server->play(m_source);
    }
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
    // The clip is not set on the source, as changing it would stop the main voice that the
    // one-shot plays over.
    sync();
    s->playOneShot(m_source, id, volumeScale);
    m_module->sounding(*this);
}

void AudioSource::onEnable() {
    ensureSource();
    // Testing the clip first keeps a source without one from logging a warning on each enable.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // Must come before release, which clears the handles that stop needs.
    stop();
    release();
}

// After onDisable this finds no module and no observer left, so the second release changes
// nothing.
void AudioSource::onDestroy() { release(); }

// The strings are the names reflection knows the members by, and they need not match the C++ ones:
// "UnPause" runs unPause.
void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("bus", &AudioSource::bus)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unPause);
}

}  // namespace ws
