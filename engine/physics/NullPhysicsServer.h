// A physics server without a simulation library, for headless runs and tests. Colliders, bodies
// and characters are kept with all their settings; rays hit the shapes exactly (layer masks,
// triggers and disabled colliders as the real server has them); triggers report enter and exit
// of moving colliders (bodies and characters) by bounding-box overlap. Dynamic bodies integrate
// gravity, forces and velocity (no drag, no contacts, no collision events); characters move by
// exactly the displacement asked and never touch ground. Depends on: PhysicsServer, ShapeRay, Log.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/PhysicsSlots.h"

namespace ws {

// Other objects hold ids, never pointers, to what is stored here. Colliders are the base: a body
// needs an existing collider, while a character makes and owns its own. Nothing here locks, so
// calls from several threads need outside ordering.
class NullPhysicsServer final : public PhysicsServer {
public:
    NullPhysicsServer();
    // Defined in the .cpp file because deleting the tables needs the full nested types, which are
    // only declared in this header.
    ~NullPhysicsServer() override;

    void setGravity(Vec3 gravity) override;
    Vec3 gravity() const override;
    // The reference is to a member that the next accepted step clears and refills, so copy
    // whatever must last longer.
    const PhysicsEvents& step(float dt) override;
    // Gives the same object as step returned, for readers that did not make the step call
    // themselves.
    const PhysicsEvents& events() const override;
    bool contains(ColliderId id) const override { return m_colliders->contains(id); }
    bool contains(BodyId id) const override { return m_bodies->contains(id); }
    bool contains(CharacterId id) const override { return m_characters->contains(id); }

    void setLayerCollision(int a, int b, bool collide) override;
    bool layerCollision(int a, int b) const override;
    // Applies to both directions at once, and also drops the pair's current overlap.
    void setIgnoreCollision(ColliderId a, ColliderId b, bool ignore) override;

    ColliderId createCollider(const ColliderDef& def) override;
    // Takes an attached body along. A character's collider is refused and must go through
    // destroyCharacter.
    void destroyCollider(ColliderId id) override;
    void setColliderPose(ColliderId id, Vec3 position, Quat rotation) override;
    Pose colliderPose(ColliderId id) const override;
    // Replaces shape and centre together; there is no call to change one and keep the other.
    void setColliderShape(ColliderId id, const ShapeDef& shape, Vec3 center) override;
    void setColliderLayer(ColliderId id, int layer) override;
    int colliderLayer(ColliderId id) const override;
    void setColliderTrigger(ColliderId id, bool isTrigger) override;
    bool colliderIsTrigger(ColliderId id) const override;
    void setColliderUserValue(ColliderId id, std::uint64_t value) override;
    std::uint64_t colliderUserValue(ColliderId id) const override;
    void setColliderEnabled(ColliderId id, bool enabled) override;
    bool colliderEnabled(ColliderId id) const override;
    Aabb colliderBounds(ColliderId id) const override;

    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask) const override;
    // At most one hit for each collider, sorted by distance.
    std::vector<RayHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t layerMask) const override;
    void setQueriesHitTriggers(bool hit) override;
    bool queriesHitTriggers() const override;

    BodyId createBody(ColliderId collider, const BodyDef& def) override;
    // Leaves the collider in place, where rays can still hit it.
    void destroyBody(BodyId id) override;
    BodyId colliderBody(ColliderId id) const override;
    ColliderId bodyCollider(BodyId id) const override;
    void setMass(BodyId id, float kg) override;
    float mass(BodyId id) const override;
    void setDrag(BodyId id, float drag) override;
    float drag(BodyId id) const override;
    void setAngularDrag(BodyId id, float drag) override;
    float angularDrag(BodyId id) const override;
    void setUseGravity(BodyId id, bool on) override;
    bool useGravity(BodyId id) const override;
    // Switching on clears both velocities, and while it is on, velocity, force and torque calls
    // have no effect.
    void setKinematic(BodyId id, bool kinematic) override;
    bool isKinematic(BodyId id) const override;
    void setVelocity(BodyId id, Vec3 velocity) override;
    Vec3 velocity(BodyId id) const override;
    void setAngularVelocity(BodyId id, Vec3 velocity) override;
    Vec3 angularVelocity(BodyId id) const override;
    void addForce(BodyId id, Vec3 force, ForceMode mode) override;
    void addTorque(BodyId id, Vec3 torque, ForceMode mode) override;
    void setFreezeRotation(BodyId id, bool x, bool y, bool z) override;
    Pose bodyPose(BodyId id) const override;

    CharacterId createCharacter(const CharacterDef& def) override;
    void destroyCharacter(CharacterId id) override;
    // Takes a displacement, not a speed, so the caller multiplies by the time step. It acts at
    // once and does not wait for step.
    std::uint32_t moveCharacter(CharacterId id, Vec3 displacement) override;
    bool characterGrounded(CharacterId id) const override;
    std::uint32_t characterFlags(CharacterId id) const override;
    // Sets the position outright; unlike moveCharacter, it does not check the value for NaN or
    // infinity.
    void warpCharacter(CharacterId id, Vec3 position) override;
    Vec3 characterPosition(CharacterId id) const override;
    Aabb characterBounds(CharacterId id) const override;
    void setCharacterShape(CharacterId id, float radius, float height) override;
    void setCharacterLimits(CharacterId id, float slopeLimit, float stepOffset, float skinWidth) override;
    ColliderId characterCollider(CharacterId id) const override;

private:
    // Only declared here, which keeps their layout out of the header and is the reason the tables
    // below sit behind unique_ptr.
    struct Collider;
    struct Body;
    struct Character;
    // Const, yet it returns a pointer that can be written through, so setters and getters share
    // one lookup. Callers must handle nullptr.
    Collider* find(ColliderId id, const char* what) const;
    Body* find(BodyId id, const char* what) const;
    Character* find(CharacterId id, const char* what) const;
    bool rayVisible(const Collider& c, std::uint32_t layerMask) const;
    void collectTriggers();
    // Call this before removing or disabling takes a collider out of the trigger test, or the next
    // step may treat its old pairs as ended overlaps.
    void forgetPairs(const Collider& c);

    std::unique_ptr<PhysicsSlots<ColliderTag, Collider>> m_colliders;
    std::unique_ptr<PhysicsSlots<BodyTag, Body>> m_bodies;
    std::unique_ptr<PhysicsSlots<CharacterTag, Character>> m_characters;
    // Consulted for trigger pairs only; rays use their own layer mask.
    LayerMatrix m_layers;
    Vec3 m_gravity{0, -9.81f, 0};
    bool m_queriesHitTriggers = true;
    // Rewritten by collectTriggers, and handed out by reference from both step and events.
    PhysicsEvents m_events;
    // Must stay sorted by the smaller key, then the larger, since it is searched by bisection.
    // Erasing is harmless, but adding out of order would break the enter and exit comparison.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_overlaps;  // trigger and other, by id key
};

}  // namespace ws
