/*
 * Turns a rigid body component into a server body on one of its colliders and keeps the two in
 * step. rebind picks the carrying collider and creates the body from bodyDef; the remaining
 * colliders get kinematic bodies of their own. Later changes go through pushSettings, which
 * compares the fields with m_applied, the settings last sent. While a server body exists it is the
 * source for velocity and pose; otherwise m_velocity, m_angularVelocity and the transform stand
 * in.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Reflection.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/SceneObject.h"

namespace ws {

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("interpolation", &Rigidbody::interpolation);
}

void Rigidbody::onEnable() {
    if (PhysicsModule* m = PhysicsModule::current()) m->addRigidbody(this);
}

// Uses the stored module rather than the current one, so removal does nothing if none was ever
// set.
void Rigidbody::onDisable() {
    if (m_module) m_module->removeRigidbody(this);
}

BodyDef Rigidbody::bodyDef(bool follower) const {
    BodyDef d;
    d.mass = mass;
    // A follower takes only the mass; drag, velocities and rotation locks keep the BodyDef
    // defaults.
    if (follower) {
        d.isKinematic = true;
        d.useGravity = false;
        return d;
    }
    d.drag = drag;
    d.angularDrag = angularDrag;
    d.useGravity = useGravity;
    d.isKinematic = isKinematic;
    d.velocity = m_velocity;
    d.angularVelocity = m_angularVelocity;
    d.freezeRotationX = d.freezeRotationY = d.freezeRotationZ = freezeRotation;
    return d;
}

void Rigidbody::rebind() {
    if (!m_module) return;
    PhysicsServer& s = m_module->server();
    const std::vector<Collider*>& cols = m_colliders;
    Collider* main = nullptr;
    // Colliders without a server id and character controllers can't carry the body.
    for (int pass = 0; pass < 2 && !main; ++pass)  // its own object first, then descendants
        for (Collider* c : cols)
            if ((pass == 1 || &c->object() == &object()) && c->m_id && !dynamic_cast<CharacterController*>(c)) {
                main = c;
                break;
            }
    // Also true when the carrier is unchanged but its body is missing, so the body is made again.
    if (main != m_main || (m_main && !m_id)) {
        // Save the velocities before destroying the body: bodyDef(false) hands them to the new
        // one, so motion survives a change of carrier.
        if (m_id) {
            m_velocity = s.velocity(m_id);
            m_angularVelocity = s.angularVelocity(m_id);
            s.destroyBody(m_id);
        }
        m_id = {};
        m_main = main;
        if (main) {
            // createBody refuses a collider that already has a body, so the old one must go first.
            if (BodyId old = s.colliderBody(main->m_id)) s.destroyBody(old);  // it was a follower
            m_id = s.createBody(main->m_id, bodyDef(false));
            m_applied = settings();
            m_written = main->desiredPose();
            // Store the carrier's pose relative to the object, for objectPoseFor to undo. With no
            // rotation, an object at (1,0,0) and a collider at (1,2,0) give m_relPos (0,2,0).
            Quat inv = transform().rotation().conjugate();
            m_relRot = inv * m_written.rotation;
            m_relPos = inv * (m_written.position - transform().position());
            m_stepped = 0;
            m_showingBlend = false;
        }
    }
    // The others follow the object; none of the body's colliders touch each other.
    std::vector<Collider*> followers;
    for (Collider* c : cols) {
        if (c == main || !c->m_id || dynamic_cast<CharacterController*>(c)) continue;
        if (!s.colliderBody(c->m_id)) s.createBody(c->m_id, bodyDef(true));
        if (main) s.setIgnoreCollision(main->m_id, c->m_id, true);
        // With carrier M and followers A and B, the ignored pairs are M-A, M-B and A-B.
        for (Collider* f : followers) s.setIgnoreCollision(f->m_id, c->m_id, true);
        followers.push_back(c);
    }
}

// Sends only the settings that differ from m_applied, so repeated calls are cheap. A field written
// directly takes effect when this next runs.
void Rigidbody::pushSettings() {
    if (!m_module || !m_id) return;
    Settings now = settings();
    if (now == m_applied) return;
    PhysicsServer& s = m_module->server();
    if (now.mass != m_applied.mass) s.setMass(m_id, mass);
    if (now.drag != m_applied.drag) s.setDrag(m_id, drag);
    if (now.angularDrag != m_applied.angularDrag) s.setAngularDrag(m_id, angularDrag);
    if (now.useGravity != m_applied.useGravity) s.setUseGravity(m_id, useGravity);
    if (now.freezeRotation != m_applied.freezeRotation) s.setFreezeRotation(m_id, freezeRotation, freezeRotation, freezeRotation);
    if (now.isKinematic != m_applied.isKinematic) {
        // Physics takes over from where the object is now (or hands the object back to it).
        if (m_main) {
            Pose p = m_main->desiredPose();
            s.setColliderPose(m_main->m_id, p.position, p.rotation);
            m_written = p;
            m_main->m_pushedPose = p;
            teleported();
        }
        s.setKinematic(m_id, isKinematic);
    }
    m_applied = now;
}

void Rigidbody::teleported() {
    m_stepTo = {transform().position(), transform().rotation()};
    m_stepped = 1;
    m_showingBlend = false;
}

// Inverse of the offset taken in rebind: with m_relPos (0,2,0) and no rotation, a body at (5,2,0)
// puts the object at (5,0,0).
Pose Rigidbody::objectPoseFor(const Pose& p) const {
    Quat r = (p.rotation * m_relRot.conjugate()).normalized();
    return {p.position - r * m_relPos, r};
}

// Without a body these setters just store the value, and bodyDef picks it up when one is created.
void Rigidbody::setMass(float kg) { mass = kg; pushSettings(); }
void Rigidbody::setDrag(float d) { drag = d; pushSettings(); }
void Rigidbody::setAngularDrag(float d) { angularDrag = d; pushSettings(); }
void Rigidbody::setUseGravity(bool on) { useGravity = on; pushSettings(); }
void Rigidbody::setKinematic(bool on) { isKinematic = on; pushSettings(); }
void Rigidbody::setFreezeRotation(bool on) { freezeRotation = on; pushSettings(); }

Vec3 Rigidbody::velocity() const { return m_module && m_id ? m_module->server().velocity(m_id) : m_velocity; }

void Rigidbody::setVelocity(Vec3 v) {
    m_velocity = v;
    if (m_module && m_id) {
        // The server ignores velocities on a kinematic body, so a pending switch to dynamic must
        // arrive first.
        pushSettings();
        m_module->server().setVelocity(m_id, v);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return m_module && m_id ? m_module->server().angularVelocity(m_id) : m_angularVelocity;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    m_angularVelocity = w;
    if (m_module && m_id) {
        pushSettings();
        m_module->server().setAngularVelocity(m_id, w);
    }
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // Unlike a velocity, a force given while there is no body is dropped, not kept for later.
    if (!m_module || !m_id) return;
    pushSettings();  // a body just made dynamic takes the push
    m_module->server().addForce(m_id, force, mode);
}

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) { addForce(rotation() * force, mode); }

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!m_module || !m_id) return;
    pushSettings();
    m_module->server().addTorque(m_id, torque, mode);
}

// Reads the server pose, so a blended transform on display doesn't affect the result.
Vec3 Rigidbody::position() const {
    return m_module && m_id ? m_module->server().bodyPose(m_id).position : transform().position();
}

Quat Rigidbody::rotation() const {
    return m_module && m_id ? m_module->server().bodyPose(m_id).rotation : transform().rotation();
}

// Only the transform is written here; the body follows once the module syncs.
void Rigidbody::movePosition(Vec3 p) { transform().setPosition(p); }
void Rigidbody::moveRotation(Quat r) { transform().setRotation(r); }

}  // namespace ws
