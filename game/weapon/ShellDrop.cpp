/*
 * Gives a casing its sound and effect on contact, with the pitch tied to the time scale; without
 * clips or an audio source it stays silent but still spawns the effect.
 */
#include "game/weapon/ShellDrop.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace wildscope {

void ShellDrop::onStart() {
    if (auto* a = object().getComponent<ws::AudioSource>(); a && !Sounds.empty()) audiosource = ws::Ref<ws::AudioSource>(a);
}

void ShellDrop::onFrame() {
    // Deeper in slow motion, with no floor (the gun's own sounds stop at half pitch).
    if (audiosource && !Sounds.empty()) audiosource->pitch = ws::Time::timeScale();
}

void ShellDrop::onCollisionEnter(const ws::Collision&) {
    // The index relies on the range leaving out its upper bound: three clips give 0 to 2.
    if (audiosource && !Sounds.empty()) audiosource->playOneShot(Sounds[size_t(ws::Random::range(0, int(Sounds.size())))]);
    if (ParticleHit) {
        ws::SceneObject* fx = ws::instantiate(*ParticleHit, transform().position(), transform().rotation());
        // Contacts in quick succession spawn separate copies, each living out its own 3 s.
        ws::destroy(fx, 3);
    }
}

void ShellDrop::reflect(ws::TypeBuilder<ShellDrop>& t) {
    t.field("audiosource", &ShellDrop::audiosource).field("ParticleHit", &ShellDrop::ParticleHit).field("Sounds", &ShellDrop::Sounds);
}

}  // namespace wildscope
