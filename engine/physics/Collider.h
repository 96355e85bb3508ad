// Collider: base of the 3D collider components (box, sphere, capsule, mesh, terrain, and the
// character controller). While enabled and active it owns a collider in the physics server, made
// from its fields at the object's world scale, on the object's layer, at the object's pose. It
// watches its transform, so the module pushes a new pose only after the object (or an ancestor)
// moved (through the module's move list, or as an observer when another collider of the object
// holds that list); changed fields are pushed at each fixed step.
// Depends on engine/scene, PhysicsModule. Limits: friction and bounciness are read when the
// server collider is made (enable it again to change them).
#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ws {

class PhysicsModule;
class Rigidbody;
template <class T> class TypeBuilder;

class Collider : public Component, private TransformObserver {
public:
    /// Triggers report overlaps (onTriggerEnter/Exit) and push nothing.
    bool isTrigger = false;
    /// Surface friction, combined by product with the other surface; read at creation.
    float friction = 0.6f;
    /// Bounciness 0..1, combined by product; read at creation.
    float bounciness = 0.0f;

    /// The rigid body it moves with (on its object or nearest ancestor, enabled), or nullptr.
    Rigidbody* attachedRigidbody() const { return m_body; }
    /// World box around it (zero when it is not in the world).
    Bounds bounds() const;
    /// Its collider in the physics server (empty while disabled or without a physics module).
    ColliderId serverId() const { return m_id; }
    /// Pushes changed fields and pose to the server now rather than at the next step.
    void refresh();

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Collider>& t);

protected:
    /// What the shape depends on, compared at each step to see whether to rebuild it.
    struct ShapeKey {
        std::array<float, 12> values{};
        const void* source = nullptr;
        std::uint64_t revision = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    /// The shape at world scale `scale`; false (with an error logged) when it cannot be made.
    virtual bool makeShape(Vec3 scale, ShapeDef& shape, Vec3& center) const = 0;
    virtual ShapeKey shapeKey(Vec3 scale) const = 0;
    /// World pose the server collider should have; the object's pose unless a subclass knows better.
    virtual Pose desiredPose() const;

    // Server plumbing that the character controller replaces.
    virtual void createInServer(PhysicsModule& m);
    virtual void destroyInServer(PhysicsModule& m);
    /// Pushes changed fields, and the pose too when the transform `moved`.
    virtual void pushChanges(PhysicsModule& m, bool moved);

    PhysicsModule* m_module = nullptr;
    ColliderId m_id;
    std::uint64_t m_value = 0;
    Pose m_pushedPose;
    ShapeKey m_pushedKey;
    Vec3 m_pushedScale{1, 1, 1};  // the world scale that key was made with
    bool m_pushedTrigger = false;
    int m_pushedLayer = 0;
    bool m_moved = false;  // its transform changed since the last push (queued in the module)

private:
    friend class PhysicsModule;
    friend class Rigidbody;
    void transformChanged(Transform& t) override;

    Rigidbody* m_body = nullptr;
    std::uint32_t m_slot = 0;    // place in the module's list
    bool m_onMoveList = false;   // heard through the module's move list rather than as an observer
};

}  // namespace ws
