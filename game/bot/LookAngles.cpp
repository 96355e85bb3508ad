/*
 * Turns a world point into the yaw and pitch the look controller works with, and measures the
 * shortest signed turn between two angles.
 */
#include "game/bot/LookAngles.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/weapon/FPSController.h"

namespace wildscope {

LookAngles lookAnglesToward(const FPSController& rig, ws::Vec3 point) {
    const ws::Transform& turned = rig.FPSmain ? rig.FPSmain->transform() : rig.transform();
    const ws::Vec3 from = rig.FPSCamera->transform().position();
    const ws::Transform* parent = turned.parent();
    // Look angles are relative to the parent's rotation and the rig's original one, so the
    // direction is brought into that frame first.
    const ws::Quat frame = (parent ? parent->rotation() : ws::Quat::identity()) * rig.originalRotation;
    const ws::Vec3 d = frame.conjugate() * (point - from);
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    LookAngles a;
    a.yaw = std::atan2(d.x, d.z) * ws::math::kRad2Deg;
    // Recoil comes off before the clamp: 10 degrees up with a stunY of 3 gives 7, if the limits
    // allow it.
    a.pitch = std::clamp(std::atan2(d.y, flat) * ws::math::kRad2Deg - rig.stunY, rig.minimumY, rig.maximumY);
    return a;
}

float angleDelta(float from, float to) {
    // fmod keeps the sign: from 350 to 10 it gives -340, which folds to 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace wildscope
