/*
 * Drives a character in the physics server and copies the resulting position back to the object.
 * move() pushes pending changes, lets the server resolve the motion, then records the exact
 * position. For moves made during a physics step, stepEnded() captures the two ends of the blend,
 * showBlend() displays a point between them, and showExact() restores the real position.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace ws {

namespace {
Vec3 absScale(Vec3 s) { return {std::abs(s.x), std::abs(s.y), std::abs(s.z)}; }
}  // namespace

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
    t.field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("center", &CharacterController::center)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth);
}

Vec3 CharacterController::scaledCenter() const {
    return transform().rotation() * scale(center, absScale(transform().lossyScale()));
}

// Identity rotation keeps the capsule upright; the object's rotation only turns the centre offset.
Pose CharacterController::desiredPose() const { return {transform().position() + scaledCenter(), Quat::identity()}; }

bool CharacterController::makeShape(Vec3 s, ShapeDef& shape, Vec3& c) const {
    CharacterDef d = definition(s);
    shape = CapsuleShape{d.radius, d.height, Axis::Y};
    // desiredPose() already includes the centre, so passing it here would apply it twice.
    c = {};
    return true;
}

// The centre is left out because changing it moves the capsule without altering its shape;
// pushChanges() tracks it separately.
Collider::ShapeKey CharacterController::shapeKey(Vec3 s) const {
    return {{radius, height, slopeLimit, stepOffset, skinWidth, s.x, s.y, s.z}};
}

// Expects a non-negative scale, as absScale() gives. Slope limit, step offset and skin width are
// passed on unscaled.
CharacterDef CharacterController::definition(Vec3 s) const {
    CharacterDef d;
    d.radius = std::max(std::abs(radius) * std::max(s.x, s.z), 1e-3f);
    d.height = std::abs(height) * s.y;
    d.slopeLimit = slopeLimit;
    d.stepOffset = stepOffset;
    d.skinWidth = skinWidth;
    d.layer = object().layer();
    d.userValue = m_value;
    return d;
}

void CharacterController::createInServer(PhysicsModule& m) {
    Vec3 s = absScale(transform().lossyScale());
    m_pushedKey = shapeKey(s);
    m_pushedLayer = object().layer();
    m_pushedPose = desiredPose();
    m_pushedCenter = center;
    CharacterDef d = definition(s);
    d.position = m_pushedPose.position;
    m_character = m.server().createCharacter(d);
    m_id = m.server().characterCollider(m_character);
}

void CharacterController::destroyInServer(PhysicsModule& m) {
    if (m_character) m.server().destroyCharacter(m_character);
    m_character = {};
    m_id = {};
}

void CharacterController::pushChanges(PhysicsModule& m, bool moved) {
    if (!m_character) return;
    PhysicsServer& s = m.server();
    if (center != m_pushedCenter) {
        m_pushedCenter = center;
        moved = true;  // the capsule moves with its centre
    }
    Vec3 scale = absScale(transform().lossyScale());
    ShapeKey key = shapeKey(scale);
    if (key != m_pushedKey) {
        m_pushedKey = key;
        CharacterDef d = definition(scale);
        s.setCharacterShape(m_character, d.radius, d.height);
        s.setCharacterLimits(m_character, d.slopeLimit, d.stepOffset, d.skinWidth);
    }
    if (object().layer() != m_pushedLayer) {
        m_pushedLayer = object().layer();
        s.setColliderLayer(m_id, m_pushedLayer);
    }
    if (!moved) return;
    Pose p = desiredPose();
    // move() stores the pose it produced, so only a change made from outside shows up here as a
    // warp.
    if (p.position != m_pushedPose.position) {
        s.warpCharacter(m_character, p.position);  // the game moved the object itself
        m_pushedPose = p;
        m_blending = m_showingBlend = false;
    }
}

Vec3 CharacterController::exactPosition() const {
    return m_showingBlend && !m_moved ? m_exact : transform().position();
}

void CharacterController::stepEnded() {
    // A step without a move ends the blend, so the object rests at its exact position.
    m_blending = m_stepMoved;
    m_stepMoved = false;
    m_blendFrom = m_stepStart;
    m_blendTo = m_exact;
}

void CharacterController::showBlend(float f) {
    if (!m_blending) return;
    transform().setPosition(lerp(m_blendFrom, m_blendTo, f));
    m_showingBlend = true;
}

void CharacterController::showExact() {
    if (m_showingBlend && !m_moved) transform().setPosition(m_exact);
    m_showingBlend = false;
}

std::uint32_t CharacterController::move(Vec3 motion) {
    Vec3 before = exactPosition();
    std::uint32_t flags = kCollidedNone;
    if (m_module && m_character) {
        // Must come before the move, so the server starts from the current shape, limits and
        // position.
        pushChanges(*m_module, m_moved);
        flags = m_module->server().moveCharacter(m_character, motion);
        // The server reports the capsule's centre; taking off the offset gives the object's
        // position.
        transform().setPosition(m_module->server().characterPosition(m_character) - scaledCenter());
        m_pushedPose = desiredPose();
    } else {
        transform().setPosition(before + motion);  // no physics: nothing to collide with
    }
    m_exact = transform().position();
    m_showingBlend = false;
    if (Time::state().inPhysicsStep) {
        // Only the first move of a step sets the start, so several moves blend as one.
        if (!m_stepMoved) m_stepStart = before;
        m_stepMoved = true;
    } else {
        m_blending = false;  // moved in a frame: shown as it is
    }
    float dt = Time::deltaTime();
    // Uses the distance really covered, so a blocked character shows less than it asked for.
    m_velocity = dt > 0 ? (transform().position() - before) / dt : Vec3{};
    return flags;
}

bool CharacterController::simpleMove(Vec3 speed) {
    float dt = Time::deltaTime();
    float g = m_module ? m_module->server().gravity().y : -9.81f;
    // On the ground the fall speed restarts at one tick of gravity, which keeps pressing the
    // character down. With dt 0.02 and gravity -9.81 that is about -0.196, then -0.392 on the next
    // tick in the air.
    m_fallSpeed = isGrounded() ? std::min(0.0f, g * dt) : m_fallSpeed + g * dt;
    // The caller's y speed is ignored.
    move(Vec3{speed.x * dt, m_fallSpeed * dt, speed.z * dt});
    return isGrounded();
}

bool CharacterController::isGrounded() const {
    return m_module && m_character && m_module->server().characterGrounded(m_character);
}

std::uint32_t CharacterController::collisionFlags() const {
    return m_module && m_character ? m_module->server().characterFlags(m_character) : kCollidedNone;
}

}  // namespace ws
