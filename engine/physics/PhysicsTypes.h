// Plain value types of the 3D physics server: ids, shape and object definitions with defaults,
// ray hits and the events a step produces. Units are metres, kilograms and seconds; rotations are
// quaternions, angular velocities radians per second (the physical unit the solver works in).
// Depends on: engine/math, engine/core/Handle.h. Limits: meshes and heightfields are static shapes
// (a body on one is forced kinematic).
#pragma once

#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/core/Handle.h"

namespace ws {

struct ColliderTag;
struct BodyTag;
struct CharacterTag;
/// A collider in a PhysicsServer (whether it still exists is the server's `contains`).
using ColliderId = Handle<ColliderTag>;
/// A rigid body attached to a collider.
using BodyId = Handle<BodyTag>;
/// A kinematic character controller.
using CharacterId = Handle<CharacterTag>;

/// Number of collision layers.
inline constexpr int kPhysicsLayerCount = 32;
/// The layer that ray casts skip by default.
inline constexpr int kIgnoreRaycastLayer = 2;
/// Mask with every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
/// Default ray mask: every layer but the ignore-raycast layer.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
/// Longest ray the server casts; longer (or infinite) lengths are clamped to it, metres.
inline constexpr float kMaxRayDistance = 100000.0f;
/// Bit of one layer in a mask; 0 for a layer outside 0..31.
constexpr std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

/// Principal axis of a capsule.
enum class Axis { X, Y, Z };

/// Box given by half its size along each local axis, metres.
struct BoxShape {
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
};
/// Sphere of the given radius, metres.
struct SphereShape {
    float radius = 0.5f;
};
/// Capsule: `height` is the full tip-to-tip length (raised to 2 * radius when shorter), metres.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
    Axis axis = Axis::Y;
};
/// Static triangle mesh; three indices a triangle, into `vertices` (local space, metres).
struct MeshShape {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};
/// Height grid of width x length samples, `spacing` metres apart, heights row-major
/// h[z * width + x]. Sample (0, 0) sits at the collider's position; x runs along local +x, z along
/// local +z. The server copies the heights.
struct HeightfieldShape {
    int width = 0;
    int length = 0;
    float spacing = 1.0f;
    std::vector<float> heights;
};
/// Any collider shape.
using ShapeDef = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape, HeightfieldShape>;

/// A position and rotation in world space.
struct Pose {
    Vec3 position;
    Quat rotation;
};

/// Axis-aligned box in world space, by corners (the scene's Bounds is centre and extents).
struct Aabb {
    Vec3 min;
    Vec3 max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }
};

/// How a collider is made. Defaults: a 1 m box at the origin on layer 0, solid.
struct ColliderDef {
    ShapeDef shape = BoxShape{};
    /// Offset of the shape from the collider's pose, in the collider's local frame, metres.
    Vec3 center;
    Vec3 position;
    Quat rotation;
    /// Collision layer, 0..31 (out of range falls back to 0 with an error).
    int layer = 0;
    /// Triggers report overlaps and never push anything.
    bool isTrigger = false;
    /// The caller's own value, returned in hits and events (the engine maps it to a component).
    std::uint64_t userValue = 0;
    /// Surface friction, 0..; combined by product with the other surface.
    float friction = 0.6f;
    /// Bounciness 0..1; combined by product, so both surfaces need some to bounce.
    float restitution = 0.0f;
};

/// How a rigid body behaves. Defaults: 1 kg, no drag, 0.05 angular drag, gravity on, dynamic.
struct BodyDef {
    /// Mass in kilograms (raised to 1e-4 when smaller).
    float mass = 1.0f;
    /// Linear drag per second: with no other force speed decays by exp(-drag) each second.
    float drag = 0.0f;
    /// Angular drag per second, same law as `drag`.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Kinematic bodies follow their pose and push dynamic ones; forces do not move them.
    bool isKinematic = false;
    /// Initial linear velocity, m/s.
    Vec3 velocity;
    /// Initial angular velocity, rad/s.
    Vec3 angularVelocity;
    /// Rotation about these world axes is locked.
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
};

/// How forces and torques are applied.
enum class ForceMode {
    Force,           ///< N (or N*m): spread over the next step, scaled by mass (inertia)
    Acceleration,    ///< m/s^2 (rad/s^2): spread over the next step, independent of mass
    Impulse,         ///< N*s (N*m*s): immediate change of momentum
    VelocityChange,  ///< m/s (rad/s): immediate change of velocity, independent of mass
};

/// A capsule that moves only when told to, with collision and sliding. Defaults follow the usual
/// humanoid controller: radius 0.5, height 2, 45 degree slopes, 0.3 m steps.
struct CharacterDef {
    /// Centre of the capsule in world space, metres.
    Vec3 position;
    float radius = 0.5f;
    /// Tip-to-tip height, metres (raised to 2 * radius when shorter).
    float height = 2.0f;
    /// Steepest walkable slope, degrees.
    float slopeLimit = 45.0f;
    /// Highest step climbed while walking, metres.
    float stepOffset = 0.3f;
    /// Gap kept between the capsule and what it touches, metres.
    float skinWidth = 0.02f;
    int layer = 0;
    std::uint64_t userValue = 0;
};

/// Which parts of a character touched something during its last move (bit flags).
enum CharacterCollision : std::uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

/// One ray hit as the server reports it (the scene-level RaycastHit names the component).
struct RayHit {
    /// World position of the hit, metres.
    Vec3 point;
    /// Unit surface normal at the hit, facing the ray.
    Vec3 normal;
    /// Distance from the ray origin, metres.
    float distance = 0.0f;
    ColliderId collider;
    /// The collider's user value.
    std::uint64_t userValue = 0;
};

/// A collider started or stopped overlapping a trigger.
struct TriggerEvent {
    /// The trigger (when both are triggers, either one).
    ColliderId trigger;
    /// The collider that entered or left.
    ColliderId other;
    std::uint64_t triggerValue = 0;
    std::uint64_t otherValue = 0;
    /// True on enter, false on exit.
    bool entered = true;
};

/// Two solid colliders started touching; at least one of them is a dynamic body.
struct CollisionEvent {
    ColliderId a;
    ColliderId b;
    std::uint64_t valueA = 0;
    std::uint64_t valueB = 0;
    /// Contact point in world space (the deepest one), metres.
    Vec3 point;
    /// Contact normal, unit, pointing from b towards a.
    Vec3 normal;
    /// Velocity of a minus velocity of b just before the step, m/s.
    Vec3 relativeVelocity;
    /// Total impulse the solver applied at the contact during the step, N*s.
    float impulse = 0.0f;

    /// The same event seen from b's side (a and b swapped, normal and velocity negated).
    CollisionEvent swapped() const {
        return {b, a, valueB, valueA, point, -normal, -relativeVelocity, impulse};
    }
};

/// Everything one step produced, in a stable order.
struct PhysicsEvents {
    std::vector<TriggerEvent> triggers;
    std::vector<CollisionEvent> collisions;
    void clear() {
        triggers.clear();
        collisions.clear();
    }
};

}  // namespace ws
