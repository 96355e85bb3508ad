#include "game/actioncam/FollowSteps.h"

#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_ActionPreset.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/PresetPositions.h"

namespace wildscope {

namespace {

void rideBeside(AS_ActionCamera& c, AS_Bullet& bullet, float zoom, const FollowSteps& s) {
    c.ObjectLookAt = &bullet.object();
    c.Follow = true;
    c.ActionBullet(s.action);
    if (s.firstSlowNow) c.SlowmotionNow(kFollowSlow, s.firstSlowFor);
    else c.Slowmotion(kFollowSlow, s.firstSlowFor);
    c.LengthMult = s.dist;
    c.SetPosition(besideBullet(bullet, zoom), c.Detected);
    c.CameraOffset = s.firstOffset;
}

void trailTarget(AS_ActionCamera& c, AS_Bullet& bullet, AS_BulletHiter& target, float zoom, const FollowSteps& s) {
    c.Follow = true;
    c.ObjectLookAt = &target.object();
    c.ActionBullet(s.action);
    c.Slowmotion(kFollowSlow, 10);
    c.LengthMult = s.dist;
    c.SetPosition(besideBullet(bullet, zoom), c.Detected);
    c.CameraOffset = s.detectOffset;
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
