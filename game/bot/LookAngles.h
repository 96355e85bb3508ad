// The look angles (yaw and pitch, degrees, in the look controller's own terms) that put a world
// point on the screen centre of the rig's camera. Shared by the hunting bot, which turns toward
// them smoothly, and the play driver's `aim`, which sets them at once.
#pragma once

#include "engine/math/Vec.h"

namespace wildscope {

class FPSController;

struct LookAngles {
    float yaw = 0;    ///< what rotationX must become
    float pitch = 0;  ///< what rotationY must become (recoil taken off, clamped to the look limits)
};

/// Needs the controller's camera (FPSCamera).
LookAngles lookAnglesToward(const FPSController& rig, ws::Vec3 point);

/// `to - from` folded into (-180, 180].
float angleDelta(float from, float to);

}  // namespace wildscope
