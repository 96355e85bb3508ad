/*
 * Mirrors a component into the physics server and keeps the two in step. Enabling registers it
 * with the current module and disabling removes it; createInServer() makes the server collider and
 * notes what it was made from. pushChanges() compares the present fields, scale, layer and pose
 * with those notes and sends only the differences.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace ws {

namespace {
// Exact comparison is intended: it asks whether anything wrote a new pose, not whether two poses
// are close.
bool samePose(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }
Vec3 absScale(Vec3 s) { return {std::abs(s.x), std::abs(s.y), std::abs(s.z)}; }
}  // namespace

void Collider::reflect(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger).field("friction", &Collider::friction).field("bounciness", &Collider::bounciness);
}

Bounds Collider::bounds() const {
    if (!m_module || !m_id) return {};
    Aabb a = m_module->server().colliderBounds(m_id);
    return {a.center(), a.extents()};
}

// Passes `moved` as true so the scale, layer and pose are checked even if no move was reported.
void Collider::refresh() {
    if (m_module) pushChanges(*m_module, true);
}

void Collider::transformChanged(Transform&) {
    if (m_module) m_module->colliderMoved(this);
}

void Collider::onEnable() {
    if (PhysicsModule* m = PhysicsModule::current()) m->addCollider(this);
}

void Collider::onDisable() {
    if (m_module) m_module->removeCollider(this);
}

Pose Collider::desiredPose() const { return {transform().position(), transform().rotation()}; }

void Collider::createInServer(PhysicsModule& m) {
    Vec3 scale = absScale(transform().lossyScale());
    // Noted before the shape is tried, so that after a failure pushChanges() waits for the key to
    // change instead of retrying at each push.
    m_pushedKey = shapeKey(scale);
    m_pushedScale = scale;
    m_pushedTrigger = isTrigger;
    m_pushedLayer = object().layer();
    m_pushedPose = desiredPose();
    ColliderDef d;
    if (!makeShape(scale, d.shape, d.center)) return;
    d.position = m_pushedPose.position;
    d.rotation = m_pushedPose.rotation;
    d.layer = m_pushedLayer;
    d.isTrigger = isTrigger;
    d.userValue = m_value;
    d.friction = friction;
    d.restitution = bounciness;
    m_id = m.server().createCollider(d);
}

void Collider::destroyInServer(PhysicsModule& m) {
    if (m_id) m.server().destroyCollider(m_id);
    m_id = {};
}

void Collider::pushChanges(PhysicsModule& m, bool moved) {
    PhysicsServer& s = m.server();
    // A transform that did not move kept its scale too: only the collider's own fields may differ.
    const Vec3 scale = moved || !m_id ? absScale(transform().lossyScale()) : m_pushedScale;
    m_pushedScale = scale;
    ShapeKey key = shapeKey(scale);
    if (!m_id) {
        // The shape could not be made before; try again once its inputs change.
        if (key == m_pushedKey) return;
        createInServer(m);
        // The body was attached while no server collider existed, so it has to bind again now.
        if (m_id && m_body) m_body->rebind();
        return;
    }
    // Unmoved, its object kept its layer too: a new layer reaches the module as a move.
    if (!moved && key == m_pushedKey && isTrigger == m_pushedTrigger) return;
    if (key != m_pushedKey) {
        m_pushedKey = key;
        ShapeDef shape;
        Vec3 center;
        // If the new shape cannot be made, the server keeps the previous one.
        if (makeShape(scale, shape, center)) s.setColliderShape(m_id, shape, center);
    }
    if (isTrigger != m_pushedTrigger) {
        m_pushedTrigger = isTrigger;
        s.setColliderTrigger(m_id, isTrigger);
    }
    if (object().layer() != m_pushedLayer) {
        m_pushedLayer = object().layer();
        s.setColliderLayer(m_id, m_pushedLayer);
    }
    if (!moved) return;
    Pose p = desiredPose();
    if (m_body && m_body->drives(this)) {
        // Physics moves this one; a pose that differs from what physics wrote is a teleport.
        if (!samePose(p, m_body->m_written)) {
            s.setColliderPose(m_id, p.position, p.rotation);
            // Recording the pose as written stops the next push from taking it for another
            // teleport.
            m_body->m_written = p;
            m_body->teleported();
        }
        // Kept current even while physics drives the collider, so the other branch compares with a
        // recent pose once the body lets go.
        m_pushedPose = p;
    } else if (!samePose(p, m_pushedPose)) {
        s.setColliderPose(m_id, p.position, p.rotation);
        m_pushedPose = p;
    }
}

}  // namespace ws
