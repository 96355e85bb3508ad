// Rigidbody: makes its object's colliders move under physics (dynamic) or push others while
// following the transform (kinematic). The body sits on the first collider of its own object (or,
// with none there, the first of its descendants); further colliders on the object or on
// descendants without a rigid body of their own follow it.
// Settings are fields (read by the scene loader and pushed at each step) with setters that apply
// at once. Velocities are in m/s and rad/s.
// Depends on engine/scene, PhysicsModule. Limits: a rigid body without any collider does not
// move; mass and inertia come from the body's collider alone; mesh and terrain colliders can only
// carry kinematic bodies.
#pragma once

#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace ws {

class Collider;
class PhysicsModule;
template <class T> class TypeBuilder;

class Rigidbody : public Component {
public:
    /// Kilograms.
    float mass = 1.0f;
    /// Linear drag per second: speed decays by exp(-drag) each second with no other force.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// Locks rotation about every axis.
    bool freezeRotation = false;
    /// While dynamic, the object shows its pose blended between the last two physics steps, so it
    /// moves smoothly when frames come faster than steps; position() stays the exact pose.
    bool interpolation = true;

    void setMass(float kg);
    void setDrag(float d);
    void setAngularDrag(float d);
    void setUseGravity(bool on);
    void setKinematic(bool on);
    void setFreezeRotation(bool on);

    /// Linear velocity, m/s (what it will start with if it has no body yet).
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// Angular velocity, rad/s.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    /// Pushes it through its centre (ForceMode::Force spreads over the next step).
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// As addForce, with the force given in the object's own axes.
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// World pose of the body (its object's when it has none).
    Vec3 position() const;
    Quat rotation() const;
    /// Moves the object (a kinematic body sweeps there during the next step, pushing others).
    void movePosition(Vec3 p);
    void moveRotation(Quat r);
    /// Its body in the physics server (empty when it has none).
    BodyId serverId() const { return m_id; }
    /// The module it is registered with (nullptr while disabled).
    PhysicsModule* serverModule() const { return m_module; }
    /// The collider that carries the body, or nullptr.
    Collider* mainCollider() const { return m_main; }

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsModule;
    friend class Collider;

    struct Settings {
        float mass = 1, drag = 0, angularDrag = 0.05f;
        bool useGravity = true, isKinematic = false, freezeRotation = false;
        bool operator==(const Settings&) const = default;
    };
    Settings settings() const { return {mass, drag, angularDrag, useGravity, isKinematic, freezeRotation}; }
    /// Chooses the body collider and the followers again after a collider came or went.
    void rebind();
    /// Pushes changed settings to the server.
    void pushSettings();
    /// True when `c` carries this body and physics drives the pose.
    bool drives(const Collider* c) const { return c == m_main && m_id && !isKinematic; }
    /// The game moved the object: blending starts again from where it is now.
    void teleported();
    BodyDef bodyDef(bool follower) const;

    PhysicsModule* m_module = nullptr;
    Collider* m_main = nullptr;
    BodyId m_id;
    Settings m_applied;
    Vec3 m_velocity;         // kept for rebinding and for reads without a body
    Vec3 m_angularVelocity;
    Pose m_written;          // the body collider's pose last written to (or pushed from) the scene
    Vec3 m_relPos;           // the body collider's place in this object's frame (unscaled)
    Quat m_relRot;
    std::vector<Collider*> m_colliders;  // the colliders that use this body
    Pose m_stepFrom, m_stepTo;           // object poses after the last two steps, for blending
    int m_stepped = 0;                   // how many of those are known (0..2)
    bool m_showingBlend = false;         // the object shows a blend, not m_stepTo
    std::uint32_t m_slot = 0;            // place in the module's list
    /// Pose of this object for a body collider at `p`.
    Pose objectPoseFor(const Pose& p) const;
};

}  // namespace ws
