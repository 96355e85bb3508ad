// The 3D physics server: colliders (box, sphere, capsule, static mesh, heightfield) on 32 layers
// with a collision matrix, ray casts, trigger volumes, rigid bodies, kinematic character
// controllers and one fixed step at a time. Everything is reached through plain ids; `contains`
// tells whether one is still live, and a call with an empty or stale id logs an error and does
// nothing (or returns the default value). Events are collected during step() and handed back after it, never
// from inside the library.
// Depends on: engine/math, engine/physics/PhysicsTypes.h. Backends: engine/backends/BulletPhysics.h;
// NullPhysicsServer for headless runs without physics.
// Limits: single threaded; meshes and heightfields are static (or kinematic) only.
#pragma once

#include <optional>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace ws {

class PhysicsServer {
public:
    virtual ~PhysicsServer() = default;

    // --- World ---------------------------------------------------------------------------------
    /// World gravity, m/s^2; default (0, -9.81, 0).
    virtual void setGravity(Vec3 gravity) = 0;
    virtual Vec3 gravity() const = 0;
    /// Advances the world by exactly one step of `dt` seconds (> 0) and returns its events.
    virtual const PhysicsEvents& step(float dt) = 0;
    /// The events of the last step (empty before the first).
    virtual const PhysicsEvents& events() const = 0;
    /// Whether the object behind an id still exists (false for empty and stale ids; never logs).
    virtual bool contains(ColliderId id) const = 0;
    virtual bool contains(BodyId id) const = 0;
    virtual bool contains(CharacterId id) const = 0;

    // --- Layers --------------------------------------------------------------------------------
    /// Lets colliders on layers a and b collide (and trigger each other), both ways; default on.
    virtual void setLayerCollision(int a, int b, bool collide) = 0;
    virtual bool layerCollision(int a, int b) const = 0;
    /// Stops (or restores) contacts and trigger events between two particular colliders.
    virtual void setIgnoreCollision(ColliderId a, ColliderId b, bool ignore) = 0;

    // --- Colliders -----------------------------------------------------------------------------
    /// Creates a collider; returns an empty id (and logs why) when the definition is unusable.
    virtual ColliderId createCollider(const ColliderDef& def) = 0;
    /// Destroys a collider and the body on it. No exit events are sent for its overlaps.
    virtual void destroyCollider(ColliderId id) = 0;
    /// Moves a collider at once (a kinematic body is driven there over the next step).
    virtual void setColliderPose(ColliderId id, Vec3 position, Quat rotation) = 0;
    /// The collider's current pose (a dynamic body's simulated pose).
    virtual Pose colliderPose(ColliderId id) const = 0;
    /// Replaces the shape and its local offset, keeping pose, layer, body and user value.
    virtual void setColliderShape(ColliderId id, const ShapeDef& shape, Vec3 center) = 0;
    virtual void setColliderLayer(ColliderId id, int layer) = 0;
    virtual int colliderLayer(ColliderId id) const = 0;
    virtual void setColliderTrigger(ColliderId id, bool isTrigger) = 0;
    virtual bool colliderIsTrigger(ColliderId id) const = 0;
    virtual void setColliderUserValue(ColliderId id, std::uint64_t value) = 0;
    virtual std::uint64_t colliderUserValue(ColliderId id) const = 0;
    /// A disabled collider is out of the world: no hits, no contacts, no events. Default enabled.
    virtual void setColliderEnabled(ColliderId id, bool enabled) = 0;
    virtual bool colliderEnabled(ColliderId id) const = 0;
    /// World-space bounding box of the collider.
    virtual Aabb colliderBounds(ColliderId id) const = 0;

    // --- Queries -------------------------------------------------------------------------------
    /// Nearest hit of a ray, or nothing. `direction` need not be unit length; a zero direction or
    /// a non-positive length hits nothing.
    virtual std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxRayDistance,
                                              std::uint32_t layerMask = kDefaultRaycastLayers) const = 0;
    /// Every collider the ray crosses (one hit each, its nearest), sorted by distance.
    virtual std::vector<RayHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kMaxRayDistance,
                                               std::uint32_t layerMask = kDefaultRaycastLayers) const = 0;
    /// Whether ray casts report triggers; default true.
    virtual void setQueriesHitTriggers(bool hit) = 0;
    virtual bool queriesHitTriggers() const = 0;

    // --- Rigid bodies --------------------------------------------------------------------------
    /// Puts a body on a collider (one per collider). Empty id when the collider already has one.
    virtual BodyId createBody(ColliderId collider, const BodyDef& def) = 0;
    /// Removes the body; its collider stays, static, where the body was.
    virtual void destroyBody(BodyId id) = 0;
    /// The body on a collider, or an empty id.
    virtual BodyId colliderBody(ColliderId id) const = 0;
    virtual ColliderId bodyCollider(BodyId id) const = 0;
    virtual void setMass(BodyId id, float kg) = 0;
    virtual float mass(BodyId id) const = 0;
    virtual void setDrag(BodyId id, float drag) = 0;
    virtual float drag(BodyId id) const = 0;
    virtual void setAngularDrag(BodyId id, float drag) = 0;
    virtual float angularDrag(BodyId id) const = 0;
    virtual void setUseGravity(BodyId id, bool on) = 0;
    virtual bool useGravity(BodyId id) const = 0;
    /// Switches between kinematic and dynamic; velocities are zeroed when becoming kinematic.
    virtual void setKinematic(BodyId id, bool kinematic) = 0;
    virtual bool isKinematic(BodyId id) const = 0;
    /// Linear velocity, m/s (ignored while kinematic). Wakes the body.
    virtual void setVelocity(BodyId id, Vec3 velocity) = 0;
    virtual Vec3 velocity(BodyId id) const = 0;
    /// Angular velocity, rad/s (ignored while kinematic). Wakes the body.
    virtual void setAngularVelocity(BodyId id, Vec3 velocity) = 0;
    virtual Vec3 angularVelocity(BodyId id) const = 0;
    /// Pushes the body through its centre; see ForceMode. Ignored while kinematic.
    virtual void addForce(BodyId id, Vec3 force, ForceMode mode = ForceMode::Force) = 0;
    /// Turns the body about its centre; see ForceMode. Ignored while kinematic.
    virtual void addTorque(BodyId id, Vec3 torque, ForceMode mode = ForceMode::Force) = 0;
    /// Locks rotation about world axes.
    virtual void setFreezeRotation(BodyId id, bool x, bool y, bool z) = 0;
    /// The body's pose (same as its collider's).
    virtual Pose bodyPose(BodyId id) const = 0;

    // --- Character controllers -----------------------------------------------------------------
    /// Creates a character capsule (with a collider of its own, see characterCollider).
    virtual CharacterId createCharacter(const CharacterDef& def) = 0;
    virtual void destroyCharacter(CharacterId id) = 0;
    /// Moves by `displacement` metres at once, sliding along what it hits and climbing steps and
    /// walkable slopes; returns CharacterCollision flags. No gravity of its own: the caller adds it.
    virtual std::uint32_t moveCharacter(CharacterId id, Vec3 displacement) = 0;
    /// Whether the last move ended touching walkable ground below.
    virtual bool characterGrounded(CharacterId id) const = 0;
    /// Flags of the last move.
    virtual std::uint32_t characterFlags(CharacterId id) const = 0;
    /// Puts the capsule centre at `position` without collision.
    virtual void warpCharacter(CharacterId id, Vec3 position) = 0;
    /// Capsule centre, metres.
    virtual Vec3 characterPosition(CharacterId id) const = 0;
    virtual Aabb characterBounds(CharacterId id) const = 0;
    /// Resizes the capsule (radius and tip-to-tip height, metres).
    virtual void setCharacterShape(CharacterId id, float radius, float height) = 0;
    /// Changes slope limit (degrees), step offset and skin width (metres).
    virtual void setCharacterLimits(CharacterId id, float slopeLimit, float stepOffset, float skinWidth) = 0;
    /// The collider that stands for the character in hits and events.
    virtual ColliderId characterCollider(CharacterId id) const = 0;
};

}  // namespace ws
