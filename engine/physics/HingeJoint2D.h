// HingeJoint2D: pins the Rigidbody2D on its object to a connected body, or to the world, at a
// point, so the body can only turn about it. An optional motor drives it toward a speed within a
// torque budget (speed 0 makes a brake that friction-like slows it to rest) and optional limits
// keep its angle in a range. Depends on Rigidbody2D and PhysicsModule. Limits: the joint is made
// once the body exists in the server; the connected body is read when it is made.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics2DServer.h"
#include "engine/scene/Component.h"

namespace ws {

class Rigidbody2D;
template <class T> class TypeBuilder;

class HingeJoint2D : public Component {
public:
    /// The other body; empty: the world.
    Ref<Rigidbody2D> connectedBody;
    /// The pin, relative to the object (before rotation), world units.
    Vec2 anchor;
    bool useMotor = false;
    /// Degrees per second.
    float motorSpeed = 0.0f;
    float maxMotorTorque = 0.0f;
    bool useLimits = false;
    /// Degrees relative to the angle when the joint was made.
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;

    /// Changes the motor at once (speed in degrees per second).
    void setMotor(bool enabled, float speed, float maxTorque);
    void setLimits(bool enabled, float lower, float upper);
    /// Degrees turned since the joint was made; 0 without a joint.
    float jointAngle() const;
    /// Degrees per second; 0 without a joint.
    float jointSpeed() const;
    Joint2DId serverId() const { return m_joint; }

    void onEnable() override;
    void onDisable() override;
    void onPhysicsStep() override;
    static void reflect(TypeBuilder<HingeJoint2D>& t);

private:
    Physics2DServer* server() const;
    void ensure();

    Joint2DId m_joint;
    Body2DId m_body;
};

}  // namespace ws
