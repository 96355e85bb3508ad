/*
 * Each frame builds one displacement for the controller: horizontal speed comes straight from the
 * input, vertical speed is carried over in m_fall, and the ground flag read after the move steers
 * the next frame.
 */
#include "game/weapon/CharacterMotor.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace wildscope {

void CharacterMotor::onStart() {
    if (!object().getComponent<ws::CharacterController>()) ws::Log::warning("CharacterMotor: no CharacterController on " + objectName());
}

void CharacterMotor::onFrame() {
    auto* body = object().getComponent<ws::CharacterController>();
    const float dt = ws::Time::deltaTime();
    if (!body || dt <= 0) return;
    // Any height in the input is dropped at the move below, which takes only x and z from here.
    ws::Vec3 walk = inputMoveDirection * (maxSpeed * speedMultiplier);
    if (m_grounded) {
        m_fall = inputJump ? jumpSpeed : -1.0f;  // a small push keeps it pressed to slopes
    } else {
        // Airborne speed accumulates: with gravity 20, a 0.05 s frame takes off 1 m/s, so a jump
        // at 5 m/s stops rising after about 0.25 s.
        m_fall -= gravity * dt;
    }
    body->move(ws::Vec3{walk.x, m_fall, walk.z} * dt);
    m_grounded = body->isGrounded();
    m_velocity = body->velocity();
}

void CharacterMotor::reflect(ws::TypeBuilder<CharacterMotor>& t) {
    t.field("inputMoveDirection", &CharacterMotor::inputMoveDirection)
        .field("inputJump", &CharacterMotor::inputJump)
        .field("speedMultiplier", &CharacterMotor::speedMultiplier)
        .field("maxSpeed", &CharacterMotor::maxSpeed)
        .field("jumpSpeed", &CharacterMotor::jumpSpeed)
        .field("gravity", &CharacterMotor::gravity);
}

}  // namespace wildscope
