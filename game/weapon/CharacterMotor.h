// The rig's character motor: walks a CharacterController over the ground from a move direction,
// with gravity, a jump and a speed multiplier (the sprint). The look controller writes its inputs;
// the gun and the camera bob read its velocity.
// Depends on engine/physics (CharacterController) and the clock.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
class CharacterController;
}  // namespace ws

namespace wildscope {

class CharacterMotor : public ws::Component {
public:
    /// World direction to walk in, length 0..1 (written by FPSController.Move).
    ws::Vec3 inputMoveDirection;
    /// Jump while held and grounded.
    bool inputJump = false;
    /// Walking speed factor; a sprint raises it, the look controller eases it back to 1.
    float speedMultiplier = 1;
    /// Metres per second at full input.
    float maxSpeed = 4;
    /// Metres per second upward at the take-off.
    float jumpSpeed = 5;
    /// Metres per second squared.
    float gravity = 20;

    /// Velocity of the last move, m/s.
    ws::Vec3 velocity() const { return m_velocity; }
    bool grounded() const { return m_grounded; }

    void onStart() override;
    void onFrame() override;

    static void reflect(ws::TypeBuilder<CharacterMotor>& t);

private:
    ws::Vec3 m_velocity;
    float m_fall = 0;
    bool m_grounded = false;
};

}  // namespace wildscope
