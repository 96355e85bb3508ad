// Collider2D: base of the 2D collider components. While enabled and active it owns a fixture in
// the 2D server: on the body of the Rigidbody2D on its object or nearest ancestor (placed where
// the collider sits relative to that body), or else on a static body of its own that follows the
// object. The 2D plane is the world x-y plane; the angle is the object's turn about z, degrees.
// Depends on engine/scene, PhysicsModule. Limits: friction and bounciness apply at creation and
// whenever the shape is rebuilt.
#pragma once

#include <array>
#include <cstdint>

#include "engine/physics/Physics2DServer.h"
#include "engine/scene/Component.h"

namespace ws {

class PhysicsModule;
class Rigidbody2D;
class SceneObject;
template <class T> class TypeBuilder;

/// The 2D pose of an object: world x, y and the turn about z in degrees.
struct Pose2D {
    Vec2 position;
    float angle = 0.0f;
    bool operator==(const Pose2D&) const = default;
};
/// The 2D pose of `o` now.
Pose2D pose2DOf(const SceneObject& o);


class Collider2D : public Component {
public:
    /// Triggers (sensors) report onTriggerEnter2D/Exit2D and push nothing.
    bool isTrigger = false;
    /// Local offset of the shape, before scaling.
    Vec2 offset;
    /// Mass per unit area, for dynamic bodies.
    float density = 1.0f;
    float friction = 0.4f;
    float bounciness = 0.0f;

    /// The 2D rigid body it belongs to, or nullptr.
    Rigidbody2D* attachedRigidbody() const { return m_body; }
    /// Its fixture in the 2D server.
    Fixture2DId serverId() const { return m_fixture; }
    /// Pushes changed fields and pose to the server now.
    void refresh();

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Collider2D>& t);

protected:
    /// The shape in the body's frame: `center` and `angle` (degrees) place the collider's own
    /// origin there, `scale` is its world scale in the plane.
    virtual Shape2D makeShape(Vec2 center, float angle, Vec2 scale) const = 0;
    /// Extra fields whose change rebuilds the shape.
    virtual std::array<float, 2> shapeFields() const = 0;

private:
    friend class PhysicsModule;
    friend class Rigidbody2D;
    struct Key {
        std::array<float, 14> values{};
        bool operator==(const Key&) const = default;
    };
    Key key() const;
    Fixture2DDef fixtureDef() const;
    void create();
    void destroy();
    void pushChanges();

    PhysicsModule* m_module = nullptr;
    Rigidbody2D* m_body = nullptr;
    std::uint64_t m_value = 0;
    Body2DId m_ownBody;     // when there is no Rigidbody2D
    Fixture2DId m_fixture;
    Key m_pushedKey;
    Pose2D m_ownPose;
    std::uint32_t m_seenVersion = 0;  // transform version when the own body's pose was last compared
};

}  // namespace ws
