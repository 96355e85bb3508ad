// The prize wheel: a 2D body on a hinge whose tagged segment colliders sit round its rim. A spin
// gives it a random speed; the hinge's motor, run as a brake, slows it to rest at a steady rate
// (hub friction), and as it comes to rest the nearest peg tips it clear of a segment edge so a
// pointer always rests on one segment. The segment colliders are off while it turns; the game
// switches them on again after its delay and the pointers read the tag they touch.
// Depends on the engine's 2D physics (Rigidbody2D, HingeJoint2D, Collider2D).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEvent.h"

namespace ws {
template <class T> class TypeBuilder;
class Rigidbody2D;
class HingeJoint2D;
}  // namespace ws

namespace wildscope {

class PrizeWheel : public ws::Component {
public:
    /// The segments, equal in width, each on a child object turned to the segment's middle and
    /// tagged with its prize.
    std::vector<ws::Ref<ws::Collider2D>> segments;
    /// The pointers' objects; the first one names the segment reported by onStopped.
    std::vector<ws::Ref<ws::SceneObject>> pointers;
    /// Range of the starting speed, degrees per second (the spin turns clockwise).
    float minSpinSpeed = 600;
    float maxSpinSpeed = 900;
    /// Steady slowing from the hub's friction, degrees per second squared.
    float brakeDeceleration = 450;
    /// No pointer rests closer than this to a segment edge, degrees.
    float pegClearance = 3;
    /// Raised with the index of the segment under the first pointer when the wheel has stopped.
    ws::UiEvent onStopped;

    /// Spins at a random speed from the range; ignored while the wheel still turns.
    void Spin();
    /// Spins at `speed` degrees per second (clockwise for positive values).
    void spinAt(float speed);
    /// Segment colliders off (by name, from the game's delayed calls).
    void re_offcollider();
    /// Segment colliders on; the pointers' contacts follow in the next physics step.
    void re_oncollider();
    bool turning() const { return m_turning; }
    /// The wheel's angle, degrees counter-clockwise.
    float angle() const;
    /// Index of the segment under `pointer` now, or -1 without segments.
    int segmentUnder(const ws::SceneObject& pointer) const;

    void onCreate() override;
    void onPhysicsStep() override;
    static void reflect(ws::TypeBuilder<PrizeWheel>& t);

private:
    ws::Rigidbody2D& body() const;
    ws::HingeJoint2D& hinge() const;
    void brake(bool on);
    /// Degrees the wheel must still turn so that no pointer sits on a peg (0 when none does).
    float pegNudge() const;
    float pointerAngleOnWheel(const ws::SceneObject& pointer) const;

    bool m_turning = false;
    bool m_nudging = false;
};

}  // namespace wildscope
