/*
 * Ties a 2D collider component to a fixture in the physics server. Enabling registers it with the
 * current PhysicsModule; create then builds the fixture, and pushChanges later compares a snapshot
 * of the inputs (Key) with the last one sent, so an unchanged collider sends nothing. m_pushedKey
 * links the steps: fixtureDef reads scale and relative pose from it, so it has to be current
 * before fixtureDef runs.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"

namespace ws {

namespace {
Vec2 rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * math::kDeg2Rad), s = std::sin(degrees * math::kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// The angle comes from where the rotated right axis lands in the x-y plane, so it stays within
// -180 to 180 degrees.
Pose2D pose2DOf(const SceneObject& o) {
    Vec3 p = o.transform().position();
    Vec3 r = o.transform().rotation() * Vec3::right();
    return {{p.x, p.y}, std::atan2(r.y, r.x) * math::kRad2Deg};
}

void Collider2D::reflect(TypeBuilder<Collider2D>& t) {
    t.field("isTrigger", &Collider2D::isTrigger)
        .field("offset", &Collider2D::offset)
        .field("density", &Collider2D::density)
        .field("friction", &Collider2D::friction)
        .field("bounciness", &Collider2D::bounciness);
}

void Collider2D::onEnable() {
    if (PhysicsModule* m = PhysicsModule::current()) m->addCollider2D(this);
}

void Collider2D::onDisable() {
    if (m_module) m_module->removeCollider2D(this);
}

void Collider2D::refresh() {
    if (m_module) pushChanges();
}

// Slot order matters: fixtureDef reads scale from 8 and 9 and the relative pose from 10 to 12.
// With the body at (1, 0) turned 90 degrees and the collider at (1, 2), the difference (0, 2)
// turns back to (2, 0).
Collider2D::Key Collider2D::key() const {
    Vec3 s = transform().lossyScale();
    Pose2D rel;
    if (m_body) {
        Pose2D self = pose2DOf(object()), body = pose2DOf(m_body->object());
        rel = {rotate(self.position - body.position, -body.angle), self.angle - body.angle};
    }
    std::array<float, 2> f = shapeFields();
    return {{isTrigger ? 1.0f : 0.0f, offset.x, offset.y, density, friction, bounciness, f[0], f[1], std::abs(s.x),
             std::abs(s.y), rel.position.x, rel.position.y, rel.angle, m_body ? 1.0f : 0.0f}};
}

Fixture2DDef Collider2D::fixtureDef() const {
    const Key& k = m_pushedKey;
    Vec2 scale{k.values[8], k.values[9]};
    Vec2 relPos{k.values[10], k.values[11]};
    float relAngle = k.values[12];
    // Offset (1, 0) at scale 2 becomes (2, 0); with relPos (2, 0) and relAngle 90 the centre is
    // (2, 2).
    Vec2 scaledOffset{offset.x * scale.x, offset.y * scale.y};
    Fixture2DDef d;
    d.shape = makeShape(relPos + rotate(scaledOffset, relAngle), relAngle, scale);
    d.density = density;
    d.friction = friction;
    d.restitution = bounciness;
    d.isSensor = isTrigger;
    d.userValue = m_value;
    return d;
}

void Collider2D::create() {
    Physics2DServer& s = m_module->server2D();
    m_pushedKey = key();
    Body2DId body;
    if (m_body && m_body->m_id) {
        body = m_body->m_id;
    } else {
        m_ownPose = pose2DOf(object());
        m_ownBody = s.createBody({.type = BodyType2D::Static, .position = m_ownPose.position, .angle = m_ownPose.angle});
        body = m_ownBody;
    }
    m_fixture = s.createFixture(body, fixtureDef());
}

void Collider2D::destroy() {
    Physics2DServer& s = m_module->server2D();
    if (s.contains(m_fixture)) s.destroyFixture(m_fixture);  // gone already when its body was destroyed
    // Clearing both ids afterwards lets create start afresh.
    if (m_ownBody) s.destroyBody(m_ownBody);
    m_fixture = {};
    m_ownBody = {};
}

void Collider2D::pushChanges() {
    Physics2DServer& s = m_module->server2D();
    Key k = key();
    if (!(k == m_pushedKey)) {
        m_pushedKey = k;
        if (m_fixture) s.setFixtureDef(m_fixture, fixtureDef());
    }
    // The version test avoids working out the pose for an unmoved transform; the pose test then
    // drops changes the plane doesn't see, such as a move along z.
    if (m_ownBody && transform().version() != m_seenVersion) {
        m_seenVersion = transform().version();
        Pose2D p = pose2DOf(object());
        if (!(p == m_ownPose)) {
            s.setBodyTransform(m_ownBody, p.position, p.angle);
            m_ownPose = p;
        }
    }
}

}  // namespace ws
