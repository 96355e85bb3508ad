/*
 * A frame counter decides when to draw a new target, duration and state; the frames between steer
 * towards that target. onFrame turns the body, blends moveDirection for running or clears it for
 * idling, then puts fallvelocity into its vertical part and moves the controller. Without a
 * controller it still turns and plays clips but does not move.
 */
#include "game/animals/Enemy.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"

namespace wildscope {

void Enemy::onStart() {
    if (!Myself) Myself = &object();
    characterController = object().getComponent<ws::CharacterController>();
    // Hit zones ride inside the mover's capsule: against them it would push itself down through
    // the ground, so its layer does not meet theirs.
    const int own = object().layer();
    for (ws::Collider* c : object().getComponentsInChildren<ws::Collider>(true)) {
        const int zone = c->object().layer();
        // Ignoring works on whole layer pairs, so it holds for other objects on these layers too.
        // The mover's own layer is skipped, which leaves collisions within it as they are.
        if (zone != own && !ws::Physics::getIgnoreLayerCollision(own, zone)) ws::Physics::ignoreLayerCollision(own, zone);
    }
    if (auto* a = Myself->getComponent<ws::Animation>()) a->playQueued(IdlePose);
}

void Enemy::crossFade(const std::string& clip) {
    if (!Myself) return;
    if (auto* a = Myself->getComponent<ws::Animation>()) a->crossFade(clip, 0.3f);
}

bool Enemy::groundCheck() const {
    auto* col = object().getComponent<ws::Collider>();
    if (!col) return false;
    if (characterController && characterController->isGrounded()) return true;
    // Fallback when the controller reports no ground: a short ray from the collider's centre, 0.2
    // long with the default DistanceToGround.
    return ws::Physics::raycast(col->bounds().center, ws::Vec3{0, -1, 0}, DistanceToGround + 0.1f);
}

void Enemy::onFrame() {
    const float dt = ws::Time::deltaTime();
    if (timethink > 0) {
        --timethink;
    } else {
        // Integer ranges leave out the upper end: state becomes 0 or 1, and timethink 100 to 499
        // frames, so its length in seconds depends on the frame rate.
        const int x = ws::Random::range(-200, 200), z = ws::Random::range(-200, 200);
        targetPosition = {float(x), 0, float(z)};
        timethink = ws::Random::range(100, 500);
        state = ws::Random::range(0, 2);
    }
    isGrounded = groundCheck();
    ws::Vec3 pos = transform().position();
    // Level with the animal, so it does not tilt towards the target.
    targetPosition.y = pos.y;
    ws::Vec3 to = targetPosition - pos;
    if (to.length() > 1e-5f)
        transform().setRotation(ws::lerp(transform().rotation(), ws::Quat::lookRotation(to), std::min(1.0f, 5 * dt)));
    if (state == 0) {
        crossFade(RunPose);
        ws::Vec3 dir = to.length() > 1e-5f ? to.normalized() : ws::Vec3{};
        // With Slip 10 and dt 0.02 this closes a fifth of the gap in a frame; the cap at 1
        // prevents overshoot on long frames.
        moveDirection = moveDirection + (dir - moveDirection) * std::min(1.0f, Slip * dt);
    } else if (state == 1) {
        crossFade(IdlePose);
        moveDirection = {};
    }
    // Set after the blend, which would otherwise weaken the fall.
    moveDirection.y = fallvelocity;
    if (characterController) characterController->move(moveDirection * Speed * dt);
    // Added after the move, so it acts from the next frame: at GravityMult 1 and dt 0.02 the
    // change is -1.8.
    if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

void Enemy::reflect(ws::TypeBuilder<Enemy>& t) {
    t.field("GravityMult", &Enemy::GravityMult)
        .field("Slip", &Enemy::Slip)
        .field("fallvelocity", &Enemy::fallvelocity)
        .field("moveDirection", &Enemy::moveDirection)
        .field("Myself", &Enemy::Myself)
        .field("Speed", &Enemy::Speed)
        .field("footstepSound", &Enemy::footstepSound)
        .field("targetPosition", &Enemy::targetPosition)
        .field("timethink", &Enemy::timethink)
        .field("RunPose", &Enemy::RunPose)
        .field("IdlePose", &Enemy::IdlePose)
        .field("state", &Enemy::state)
        .field("characterController", &Enemy::characterController)
        .field("DistanceToGround", &Enemy::DistanceToGround)
        .field("isGrounded", &Enemy::isGrounded);
}

}  // namespace wildscope
