/*
 * Lands a click as a blow in two stages. The physics step sends a ray through the cursor and
 * stores what it meets in hit; the frame update then waits out attackDelay and applies damage,
 * effects and sounds. calculatedHit switches between the two: while it is set no new target is
 * sought, and while it is clear attackTimer recovers.
 */
#include "game/animals/PlayerWeapon.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/animals/Tarvel_Animal_AI.h"

namespace wildscope {

void PlayerWeapon::onStart() { audio_Source = object().getComponent<ws::AudioSource>(); }

void PlayerWeapon::onPhysicsStep() {
    if (!ws::Input::getMouseButton(0) || attackTimer < attackTime || calculatedHit) return;
    ws::Camera* cam = ws::Camera::main();
    if (!cam) return;
    ws::CameraRay ray = cam->screenPointToRay(ws::Input::mousePosition());
    // An animal's body box sits on the ignore-raycast layer, so that bullets meet only its hit
    // zones; the blow looks on every layer, for the first thing that is not the player's own.
    for (const ws::RaycastHit& h : ws::Physics::raycastAll(ray.origin, ray.direction, attackDistance, ws::Physics::kAllLayers)) {
        if (!h.collider) continue;
        const ws::SceneObject& struck = h.collider->object();
        // The child test matters as much as the first one: a collider further down the player's
        // own hierarchy would otherwise take the blow.
        if (&struck == &object() || struck.isChildOf(object())) continue;
        hit = h;
        calculatedHit = true;
        return;
    }
}

void PlayerWeapon::playRandom(const std::vector<ws::Ref<ws::AudioClip>>& clips) {
    if (clips.empty() || !audio_Source) return;
    // The upper bound is left out of the draw, so three clips give index 0, 1 or 2.
    const auto& c = clips[size_t(ws::Random::range(0, int(clips.size())))];
    if (c) audio_Source->playOneShot(c.getOrNull());
}

void PlayerWeapon::onFrame() {
    if (!calculatedHit) {
        // The recovery stands still while a blow is pending. With the defaults, 1 second of
        // attackTime and 0.7 of attackDelay, landed blows are at least 1.7 seconds apart.
        attackTimer += ws::Time::deltaTime();
        return;
    }
    timer += ws::Time::deltaTime();
    // The struck collider can go away during the delay, so it is tested again before being
    // dereferenced below.
    if (!hit.collider) {
        calculatedHit = false;
        return;
    }
    if (timer < attackDelay) return;
    ws::Collider& c = *hit.collider;
    ws::SceneObject& o = c.object();
    // The type must be exactly BoxCollider: a ray that met another collider of the animal, such as
    // its awareness sphere, does no damage.
    if ((o.compareTag(predatorTagName) || o.compareTag(preyTagName)) && typeid(c) == typeid(ws::BoxCollider)) {
        if (useBloodEffect && bloodEffect) ws::instantiate(*bloodEffect, hit.point, ws::Quat::identity());
        playRandom(impactHitAnimalSounds);
        if (auto* ai = o.getComponent<Tarvel_Animal_AI>()) ai->Damage(damage);
    }
    if (o.compareTag(surfaceName1) || o.compareTag(surfaceName2)) {
        // Turns the effect's up axis onto the surface normal, so it stands out from a wall as it
        // does from the ground.
        if (hitOtherEffect) ws::instantiate(*hitOtherEffect, hit.point, ws::Quat::fromToRotation(ws::Vec3::up(), hit.normal));
        playRandom(impactHitOtherSounds);
    }
    calculatedHit = false;
    timer = 0;
    attackTimer = 0;
}

void PlayerWeapon::reflect(ws::TypeBuilder<PlayerWeapon>& t) {
    t.field("bloodEffect", &PlayerWeapon::bloodEffect)
        .field("useBloodEffect", &PlayerWeapon::useBloodEffect)
        .field("hitOtherEffect", &PlayerWeapon::hitOtherEffect)
        .field("predatorTagName", &PlayerWeapon::predatorTagName)
        .field("preyTagName", &PlayerWeapon::preyTagName)
        .field("surfaceName1", &PlayerWeapon::surfaceName1)
        .field("surfaceName2", &PlayerWeapon::surfaceName2)
        .field("attackDistance", &PlayerWeapon::attackDistance)
        .field("attackDelay", &PlayerWeapon::attackDelay)
        .field("damage", &PlayerWeapon::damage)
        .field("attackTime", &PlayerWeapon::attackTime)
        .field("impactHitAnimalSounds", &PlayerWeapon::impactHitAnimalSounds)
        .field("impactHitOtherSounds", &PlayerWeapon::impactHitOtherSounds)
        .field("calculatedHit", &PlayerWeapon::calculatedHit)
        .field("timer", &PlayerWeapon::timer)
        .field("attackTimer", &PlayerWeapon::attackTimer)
        .field("audio_Source", &PlayerWeapon::audio_Source);
}

}  // namespace wildscope
