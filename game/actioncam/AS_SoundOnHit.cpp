#include "game/actioncam/AS_SoundOnHit.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace wildscope {

namespace {
// A hit heard at the start of a deep slow motion still sounds, an octave down at most.
constexpr float kMinStartPitch = 0.5f;
}

void AS_SoundOnHit::onCreate() {
    audiosource = object().getComponent<ws::AudioSource>();
    if (!audiosource) {
        audiosource = object().addComponent<ws::AudioSource>();
        audiosource->playOnAwake = false;
    }
}

void AS_SoundOnHit::onStart() {
    if (!audiosource || Sounds.empty()) return;
    audiosource->pitch = std::max(ws::Time::timeScale(), kMinStartPitch);
    audiosource->playOneShot(Sounds[size_t(ws::Random::range(0, int(Sounds.size())))], 1.0f);
}

void AS_SoundOnHit::onFrame() {
    if (!audiosource || Sounds.empty()) return;
    audiosource->pitch = ws::Time::timeScale();
}

void AS_SoundOnHit::reflect(ws::TypeBuilder<AS_SoundOnHit>& t) { t.field("Sounds", &AS_SoundOnHit::Sounds); }

}  // namespace wildscope
