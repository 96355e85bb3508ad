#include "game/actioncam/FollowSteps.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_ActionPreset.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/PresetPositions.h"

namespace wildscope {

namespace {

// The camera keeps this far behind the bullet along its flight and this far above the line, so the
// shot looks along the flight: the bullet in the middle, what it flies at ahead of it. Offsets in
// the world's axes would leave it beside a bullet flying along them, low, with the target unseen.
constexpr float kBehindFlight = 3.5f;
constexpr float kAboveFlight = 0.5f;

/// A steps' offset (x to the flight's right, y up) in the world, behind and above the flight line.
ws::Vec3 alongFlight(const AS_Bullet& bullet, ws::Vec3 offset) {
    const ws::Vec3 up = ws::Vec3::up();
    const ws::Vec3 ahead = bullet.transform().forward();
    ws::Vec3 side = ws::cross(up, ahead);
    side = side.sqrLength() > 1e-6f ? side.normalized() : bullet.transform().right();
    return side * offset.x + up * (offset.y + kAboveFlight) - ahead * (offset.z + kBehindFlight);
}

/// From the hit zone's origin to its collider's middle: a zone riding a bone keeps its origin where
/// the bone's pose put it, often far from the part it covers.
ws::Vec3 toZoneMiddle(const AS_BulletHiter& target) {
    const ws::Collider* zone = target.object().getComponent<ws::Collider>();
    return zone ? zone->bounds().center - target.transform().position() : ws::Vec3{};
}

void rideBeside(AS_ActionCamera& c, AS_Bullet& bullet, float zoom, const FollowSteps& s) {
    c.ObjectLookAt = &bullet.object();
    c.Follow = true;
    c.ActionBullet(s.action);
    if (s.firstSlowNow) c.SlowmotionNow(kFollowSlow, s.firstSlowFor);
    else c.Slowmotion(kFollowSlow, s.firstSlowFor);
    c.LengthMult = s.dist;
    c.SetPosition(besideBullet(bullet, zoom), c.Detected);
    c.CameraOffset = alongFlight(bullet, s.firstOffset);
}

void trailTarget(AS_ActionCamera& c, AS_Bullet& bullet, AS_BulletHiter& target, float zoom, const FollowSteps& s) {
    c.Follow = true;
    c.ObjectLookAt = &target.object();
    c.ActionBullet(s.action);
    c.Slowmotion(kFollowSlow, 10);
    c.LengthMult = s.dist;
    c.SetPosition(besideBullet(bullet, zoom), c.Detected);
    // Framed on the zone's middle: the look and the camera both move over from its origin.
    c.LookAtOffset = toZoneMiddle(target);
    c.CameraOffset = alongFlight(bullet, s.detectOffset) + c.LookAtOffset;
}

}  // namespace

void followFirst(AS_ActionPreset& p, AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point, float zoom, const FollowSteps& s) {
    if (!p.ActionCam) return;
    if (!p.ActionCam->InAction) rideBeside(*p.ActionCam, bullet, zoom, s);
    p.AS_ActionPreset::FirstDetected(bullet, target, point);
}

void followTarget(AS_ActionPreset& p, AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point, float zoom, const FollowSteps& s) {
    if (!p.ActionCam) return;
    if (!p.ActionCam->HitTarget) trailTarget(*p.ActionCam, bullet, target, zoom, s);
    p.AS_ActionPreset::TargetDetected(bullet, target, point);
}

void followHit(AS_ActionPreset& p, AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point, const FollowSteps& s) {
    if (!p.ActionCam) return;
    AS_ActionCamera& c = *p.ActionCam;
    c.ActionBullet(s.hitAction);
    c.ObjectLookAt = nullptr;
    // The hit point is the middle now: the trail's shift toward the zone's middle goes.
    c.CameraOffset = c.CameraOffset - c.LookAtOffset;
    c.LookAtOffset = {};
    c.SlowmotionNow(s.hitSlow, s.hitSlowFor);
    c.Follow = true;
    c.lookAtPosition = point;
    c.SetPositionDistance(point, true);
    p.AS_ActionPreset::TargetHited(bullet, target, point);
}

void waitAtBullet(AS_ActionCamera& c, ws::SceneObject& bullet) {
    c.InAction = false;
    c.ObjectLookAt = &bullet;
    c.SetPosition(bullet.transform().position(), false);
}

void standBy(AS_ActionCamera& c) {
    c.ObjectFollowing = nullptr;
    c.ObjectLookAt = nullptr;
    c.InAction = false;
    c.Follow = false;
}

}  // namespace wildscope
