/*
 * Keeps a 2D body in the physics server in step with the component's fields and its object's pose.
 * Enabling registers the component with the current PhysicsModule, and calls then go to that
 * module's server while both a module and a body id are held. Without them, reads fall back to
 * stored or scene values. pushChanges() compares type, gravity scale and pose with what was last
 * sent, so the server hears only of differences.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/SceneObject.h"

namespace ws {

namespace {
BodyType2D serverType(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return BodyType2D::Kinematic;
        case RigidbodyType2D::Static: return BodyType2D::Static;
        case RigidbodyType2D::Dynamic: break;
    }
    // Dynamic leaves the switch and lands here, and so does a number outside the enum: a body type
    // of 7 makes a dynamic body.
    return BodyType2D::Dynamic;
}
}  // namespace

void Rigidbody2D::reflect(TypeBuilder<Rigidbody2D>& t) {
    t.field("bodyType", &Rigidbody2D::bodyType)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("drag", &Rigidbody2D::drag)
        .field("angularDrag", &Rigidbody2D::angularDrag)
        .field("freezeRotation", &Rigidbody2D::freezeRotation);
}

void Rigidbody2D::onEnable() {
    if (PhysicsModule* m = PhysicsModule::current()) m->addRigidbody2D(this);
}

void Rigidbody2D::onDisable() {
    if (m_module) m_module->removeRigidbody2D(this);
}

void Rigidbody2D::pushChanges() {
    if (!m_module || !m_id) return;
    Physics2DServer& s = m_module->server2D();
    if (bodyType != m_appliedType) {
        s.setBodyType(m_id, serverType(bodyType));
        m_appliedType = bodyType;
    }
    if (gravityScale != m_appliedGravityScale) {
        s.setGravityScale(m_id, gravityScale);
        m_appliedGravityScale = gravityScale;
    }
    // Kinematic and static bodies follow the object; a dynamic one moved by game code is teleported.
    if (transform().version() == m_seenVersion) return;  // nothing moved it
    // A new version does not prove a new 2D pose, so the pose is also compared with the last
    // written one before the body is moved.
    m_seenVersion = transform().version();
    Pose2D p = pose2DOf(object());
    if (p.position != m_writtenPosition || p.angle != m_writtenAngle) {
        s.setBodyTransform(m_id, p.position, p.angle);
        m_writtenPosition = p.position;
        m_writtenAngle = p.angle;
    }
}

// The field must be set first, since pushChanges() reads it; any other pending change goes out
// with it.
void Rigidbody2D::setBodyType(RigidbodyType2D t) { bodyType = t; pushChanges(); }
void Rigidbody2D::setGravityScale(float g) { gravityScale = g; pushChanges(); }

Vec2 Rigidbody2D::velocity() const { return m_module && m_id ? m_module->server2D().velocity(m_id) : m_velocity; }

void Rigidbody2D::setVelocity(Vec2 v) {
    // Kept even without a body, so velocity() can return it until there is one.
    m_velocity = v;
    if (m_module && m_id) m_module->server2D().setVelocity(m_id, v);
}

float Rigidbody2D::angularVelocity() const { return m_module && m_id ? m_module->server2D().angularVelocity(m_id) : 0.0f; }

void Rigidbody2D::setAngularVelocity(float w) {
    if (m_module && m_id) m_module->server2D().setAngularVelocity(m_id, w);
}

void Rigidbody2D::addForce(Vec2 f, bool impulse) {
    if (m_module && m_id) m_module->server2D().addForce(m_id, f, impulse);
}

Vec2 Rigidbody2D::position() const { return m_module && m_id ? m_module->server2D().bodyPosition(m_id) : pose2DOf(object()).position; }

float Rigidbody2D::rotation() const { return m_module && m_id ? m_module->server2D().bodyAngle(m_id) : pose2DOf(object()).angle; }

}  // namespace ws
