/*
 * Handles a bullet's impact on an object: the base OnHit only leaves the decay effect, and
 * subclasses call AddAudio themselves when they want a sound. Both spawned objects get a timed
 * destroy as they are made, so nothing here keeps track of them.
 */
#include "game/actioncam/AS_BulletHiter.h"

#include "engine/core/Reflection.h"
#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/AS_SoundOnHit.h"

namespace wildscope {

namespace {
// Decay effects lean a little downward along the shot, into the wound.
constexpr float kDecayDrop = 0.2f;
constexpr float kSoundSeconds = 3;
}

void AS_BulletHiter::onCreate() {
    // A RootObject set in the scene wins over the topmost ancestor.
    if (!RootObject) RootObject = &object().root();
}

void AS_BulletHiter::OnHit(const ws::RaycastHit& hit, AS_Bullet& bullet) {
    if (!DecayFX) return;
    ws::SceneObject* fx = ws::instantiate(*DecayFX, hit.point, ws::Quat::identity());
    // A level shot along (0, 0, 1) gives (0, -0.2, 1), about 11 degrees below the flight.
    fx->transform().setForward(bullet.transform().forward() - ws::Vec3::up() * kDecayDrop);
    ws::destroy(fx, DecayDuration);
}

void AS_BulletHiter::AddAudio(ws::Vec3 point) {
    auto* go = ws::Engine::current().createObject("SoundHit");
    go->transform().setPosition(point);
    // Sounds must be in place before the player's first frame picks one.
    auto* player = go->addComponent<AS_SoundOnHit>();
    // With Sounds empty the player stays silent, and the object still goes after kSoundSeconds.
    player->Sounds = Sounds;
    ws::destroy(go, kSoundSeconds);
}

void AS_BulletHiter::reflect(ws::TypeBuilder<AS_BulletHiter>& t) {
    t.field("ParticleHit", &AS_BulletHiter::ParticleHit)
        .field("RootObject", &AS_BulletHiter::RootObject)
        .field("DecayFX", &AS_BulletHiter::DecayFX)
        .field("DecayDuration", &AS_BulletHiter::DecayDuration)
        .field("Sounds", &AS_BulletHiter::Sounds);
}

}  // namespace wildscope
