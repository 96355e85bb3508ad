/*
 * Connects a listener component to the audio module and holds the global volume, pause and bus
 * gains. Enabling registers with the current module and observes the transform. A transform change
 * only marks the listener as moved; the module sends the pose later, in its animate step. Volume
 * and pause are stored first and then pushed to the current server if there is one, while bus
 * gains wait for the sources to read them.
 */
#include "engine/audio/AudioListener.h"

#include <cmath>

#include "engine/audio/AudioModule.h"

namespace ws {
namespace {

// Process-wide, like the game's own statics: a muted menu stays muted in the next scene.
struct GlobalAudio {
    float volume = 1.0f;
    bool paused = false;
    float bus[kAudioBusCount] = {1.0f, 1.0f};
};
GlobalAudio& global() {
    static GlobalAudio g;
    return g;
}

}  // namespace

void AudioListener::onEnable() {
    if (AudioModule* m = AudioModule::current()) listenTo(*m);
}

void AudioListener::listenTo(AudioModule& m) {
    // Both enabling and the module's attach lead here, so a second call must not register or
    // observe twice.
    if (m_module) return;
    m_module = &m;
    m.add(*this);
    m.listenerMoved();
    transform().addObserver(this);
}

void AudioListener::onDisable() {
    if (!m_module) return;
    // Comes before detach, which clears the pointer needed here.
    m_module->remove(*this);
    detach();
}

void AudioListener::detach() {
    m_module = nullptr;
    transform().removeObserver(this);
}

void AudioListener::transformChanged(Transform&) {
    if (m_module) m_module->listenerMoved();
}

void AudioListener::setVolume(float v) {
    // NaN fails both comparisons of the clamp below and would be stored as it is.
    if (std::isnan(v)) return;
    global().volume = v < 0 ? 0.0f : (v > 1 ? 1.0f : v);
    if (AudioServer* s = currentAudio()) s->setMasterVolume(global().volume);
}

float AudioListener::volume() { return global().volume; }

void AudioListener::setPause(bool p) {
    global().paused = p;
    if (AudioServer* s = currentAudio()) s->setPaused(p);
}

bool AudioListener::pause() { return global().paused; }

void AudioListener::setBusVolume(AudioBus bus, float v) {
    const auto i = size_t(bus);
    if (std::isnan(v) || i >= kAudioBusCount) return;
    // Sounding sources compare their wanted gain each frame, so they follow without a push here.
    global().bus[i] = v < 0 ? 0.0f : (v > 1 ? 1.0f : v);
}

float AudioListener::busVolume(AudioBus bus) {
    const auto i = size_t(bus);
    return i < kAudioBusCount ? global().bus[i] : 1.0f;
}

}  // namespace ws
