// Rigidbody2D: a 2D body for the colliders on its object and its descendants. Dynamic bodies
// move under gravity and contacts and write their pose back to the object; kinematic and static
// ones follow the object. Contacts need at least one dynamic body in the pair.
// Depends on engine/scene, PhysicsModule.
#pragma once

#include <cstdint>

#include "engine/physics/Physics2DServer.h"
#include "engine/scene/Component.h"

namespace ws {

class PhysicsModule;
template <class T> class TypeBuilder;

/// Kinds of 2D body, numbered as scene data writes them.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1.0f;
    /// Linear and angular damping, read when the body is made.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    void setBodyType(RigidbodyType2D t);
    void setGravityScale(float s);
    /// Units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Degrees per second.
    float angularVelocity() const;
    void setAngularVelocity(float w);
    /// A force over the next step, or an impulse at once.
    void addForce(Vec2 force, bool impulse = false);
    Vec2 position() const;
    /// Degrees.
    float rotation() const;
    /// The module it is registered with (nullptr while disabled).
    PhysicsModule* serverModule() const { return m_module; }
    Body2DId serverId() const { return m_id; }

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Rigidbody2D>& t);

private:
    friend class PhysicsModule;
    friend class Collider2D;
    void pushChanges();
    bool dynamic() const { return bodyType == RigidbodyType2D::Dynamic; }

    PhysicsModule* m_module = nullptr;
    Body2DId m_id;
    RigidbodyType2D m_appliedType = RigidbodyType2D::Dynamic;
    float m_appliedGravityScale = 1.0f;
    float m_writtenAngle = 0;
    Vec2 m_writtenPosition;
    std::uint32_t m_seenVersion = 0;  // transform version when the pose was last compared
    Vec2 m_velocity;
};

}  // namespace ws
