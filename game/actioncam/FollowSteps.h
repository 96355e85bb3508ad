// The choreography shared by the bullet-follow presets, as data: ride beside the bullet from the
// launch look-ahead, trail the target once it is close, jump to the hit point in slow motion.
// Depends on AS_ActionCamera, AS_Bullet, AS_BulletHiter.
#pragma once

#include "engine/math/Vec.h"

namespace ws {
class SceneObject;
}

namespace wildscope {

class AS_ActionCamera;
class AS_ActionPreset;
class AS_Bullet;
class AS_BulletHiter;

struct FollowSteps {
    /// Action budget from a sighting, real seconds.
    float action = 10;
    /// The launch slow motion is set at once (else eased).
    bool firstSlowNow = false;
    /// Real seconds of the launch slow motion.
    float firstSlowFor = 10;
    /// Fraction of the camera distance.
    float dist = 0.1f;
    /// Camera offsets of the ride and of the trail, in the flight's axes (x right, y up, z ahead),
    /// from a point behind and above the bullet.
    ws::Vec3 firstOffset{-1, 0, 0};
    ws::Vec3 detectOffset{-1, 0, 0};
    float hitAction = 0.1f;
    float hitSlow = 0.15f;
    float hitSlowFor = 2.5f;
};

/// Time scale of the ride.
inline constexpr float kFollowSlow = 0.015f;

// Each runs the preset's steps on its action camera (nothing without one), then the base report.

/// Launch look-ahead saw a target: ride beside the bullet (only while no action runs).
void followFirst(AS_ActionPreset& p, AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point, float zoom, const FollowSteps& s);
/// A target close ahead: trail the target (only until the hit was reported).
void followTarget(AS_ActionPreset& p, AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point, float zoom, const FollowSteps& s);
/// The hit: look at the hit point from the camera distance.
void followHit(AS_ActionPreset& p, AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point, const FollowSteps& s);
/// The shot: the camera waits at the bullet, looking at it (no action yet).
void waitAtBullet(AS_ActionCamera& c, ws::SceneObject& bullet);
/// The shot, for presets that act only later: nothing followed or looked at, no action.
void standBy(AS_ActionCamera& c);

}  // namespace wildscope
