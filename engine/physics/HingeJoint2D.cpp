/*
 * Keeps one revolute joint in the 2D server in step with the component. ensure does the making and
 * remaking, and runs both on enable and on each physics step, so a body that appears late still
 * gets its joint. The setters store their values first and then update a live joint, which means
 * values set before the joint exists are picked up when ensure builds it.
 */
#include "engine/physics/HingeJoint2D.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"

namespace ws {

void HingeJoint2D::reflect(TypeBuilder<HingeJoint2D>& t) {
    t.field("connectedBody", &HingeJoint2D::connectedBody)
        .field("anchor", &HingeJoint2D::anchor)
        .field("useMotor", &HingeJoint2D::useMotor)
        .field("motorSpeed", &HingeJoint2D::motorSpeed)
        .field("maxMotorTorque", &HingeJoint2D::maxMotorTorque)
        .field("useLimits", &HingeJoint2D::useLimits)
        .field("lowerAngle", &HingeJoint2D::lowerAngle)
        .field("upperAngle", &HingeJoint2D::upperAngle);
}

Physics2DServer* HingeJoint2D::server() const {
    PhysicsModule* m = PhysicsModule::current();
    return m ? &m->server2D() : nullptr;
}

void HingeJoint2D::ensure() {
    Physics2DServer* s = server();
    auto* rb = object().getComponent<Rigidbody2D>();
    if (!s || !rb || !s->contains(rb->serverId())) return;
    // A body made again (its Rigidbody2D was re-enabled) took the old joint with it.
    if (s->contains(m_joint) && m_body == rb->serverId()) return;
    // Reached with a live joint only when it belongs to a body other than the current one; it is
    // removed so that two joints never remain.
    if (s->contains(m_joint)) s->destroyJoint(m_joint);
    Pose2D p = pose2DOf(object());
    const float c = std::cos(p.angle * math::kDeg2Rad), sn = std::sin(p.angle * math::kDeg2Rad);
    RevoluteJoint2DDef d;
    d.bodyB = rb->serverId();
    if (Rigidbody2D* other = connectedBody.getOrNull()) d.bodyA = other->serverId();
    // The anchor is turned by the object's angle but not scaled. At position (3, 1), angle 90,
    // anchor (2, 0) gives the world point (3, 3).
    d.anchor = p.position + Vec2{anchor.x * c - anchor.y * sn, anchor.x * sn + anchor.y * c};
    d.enableMotor = useMotor;
    d.motorSpeed = motorSpeed;
    d.maxMotorTorque = maxMotorTorque;
    d.enableLimit = useLimits;
    d.lowerAngle = lowerAngle;
    d.upperAngle = upperAngle;
    m_joint = s->createRevoluteJoint(d);
    // Remembered so the next ensure can tell whether the Rigidbody2D has a different body.
    m_body = d.bodyB;
}

void HingeJoint2D::onEnable() { ensure(); }

void HingeJoint2D::onDisable() {
    if (Physics2DServer* s = server(); s && s->contains(m_joint)) s->destroyJoint(m_joint);
    m_joint = {};
}

void HingeJoint2D::onPhysicsStep() { ensure(); }

// Writing the public fields directly doesn't reach an existing joint, because ensure returns early
// while joint and body still match.
void HingeJoint2D::setMotor(bool enabled, float speed, float maxTorque) {
    useMotor = enabled;
    motorSpeed = speed;
    maxMotorTorque = maxTorque;
    if (Physics2DServer* s = server(); s && s->contains(m_joint)) s->setJointMotor(m_joint, enabled, speed, maxTorque);
}

void HingeJoint2D::setLimits(bool enabled, float lower, float upper) {
    useLimits = enabled;
    lowerAngle = lower;
    upperAngle = upper;
    if (Physics2DServer* s = server(); s && s->contains(m_joint)) s->setJointLimits(m_joint, enabled, lower, upper);
}

float HingeJoint2D::jointAngle() const {
    Physics2DServer* s = server();
    return s && s->contains(m_joint) ? s->jointAngle(m_joint) : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    Physics2DServer* s = server();
    return s && s->contains(m_joint) ? s->jointSpeed(m_joint) : 0.0f;
}

}  // namespace ws
