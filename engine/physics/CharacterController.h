// CharacterController: an upright capsule that moves only through move(), colliding with and
// sliding along what its layer collides with, climbing steps up to `stepOffset` and slopes up to
// `slopeLimit`. It has no gravity of its own (simpleMove adds some). Rays and triggers see it as a
// collider. The capsule's centre is the object's position plus `center` (turned with the object,
// scaled by its world scale); the capsule itself never tilts. When it is moved during physics steps
// (from onPhysicsStep), its object shows the capsule blended between the last two steps from the
// animate phase to the end of the frame; moves made in frames are shown as they are.
// Depends on Collider and the physics server's character controller.
#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace ws {

class CharacterController : public Collider {
public:
    /// Metres before scaling (by the larger of the x and z scale).
    float radius = 0.5f;
    /// Tip to tip, metres before scaling (by the y scale).
    float height = 2.0f;
    /// Offset of the capsule centre from the object, local axes.
    Vec3 center;
    /// Steepest walkable slope, degrees.
    float slopeLimit = 45.0f;
    /// Highest step it climbs, metres.
    float stepOffset = 0.3f;
    /// Gap it keeps to what it touches, metres.
    float skinWidth = 0.02f;

    /// Moves by `motion` metres (world) with collision and moves the object along; returns
    /// CharacterCollision flags (kCollidedSides, kCollidedAbove, kCollidedBelow).
    std::uint32_t move(Vec3 motion);
    /// Moves at `speed` m/s horizontally for this frame's delta time, with gravity; true when grounded.
    bool simpleMove(Vec3 speed);
    /// Whether the last move ended on walkable ground.
    bool isGrounded() const;
    std::uint32_t collisionFlags() const;
    /// Velocity of the last move: its actual displacement over the delta time, m/s.
    Vec3 velocity() const { return m_velocity; }
    /// Its controller in the physics server.
    CharacterId serverCharacter() const { return m_character; }

    static void reflect(TypeBuilder<CharacterController>& t);

protected:
    bool makeShape(Vec3 scale, ShapeDef& shape, Vec3& c) const override;
    ShapeKey shapeKey(Vec3 scale) const override;
    Pose desiredPose() const override;
    void createInServer(PhysicsModule& m) override;
    void destroyInServer(PhysicsModule& m) override;
    void pushChanges(PhysicsModule& m, bool moved) override;

private:
    friend class PhysicsModule;
    CharacterDef definition(Vec3 scale) const;
    Vec3 scaledCenter() const;
    /// The object's exact position (the transform may show a blend).
    Vec3 exactPosition() const;
    /// After each physics step: what to blend between until the next one.
    void stepEnded();
    /// Shows the pose `f` (0..1) of the way from the previous step to the last.
    void showBlend(float f);
    /// Back to the exact pose (unless the game has moved the object since).
    void showExact();

    CharacterId m_character;
    Vec3 m_velocity;
    float m_fallSpeed = 0;
    Vec3 m_pushedCenter;
    Vec3 m_exact;          // object position after the last move
    Vec3 m_stepStart;      // object position before the first move of the running step
    Vec3 m_blendFrom, m_blendTo;
    bool m_stepMoved = false;
    bool m_blending = false;
    bool m_showingBlend = false;
};

}  // namespace ws
