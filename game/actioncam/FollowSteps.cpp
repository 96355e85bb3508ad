#include "game/actioncam/FollowSteps.h"

#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/PresetPositions.h"

namespace wildscope {

void followFirst(AS_ActionCamera& c, AS_Bullet& bullet, float zoom, const FollowSteps& s) {
    if (c.InAction) return;
    c.ObjectLookAt = &bullet.object();
    c.Follow = true;
    c.ActionBullet(s.action);
    if (s.firstSlowNow) c.SlowmotionNow(kFollowSlow, s.firstSlowFor);
    else c.Slowmotion(kFollowSlow, s.firstSlowFor);
    c.LengthMult = s.dist;
    c.SetPosition(besideBullet(bullet, zoom), c.Detected);
    c.CameraOffset = s.firstOffset;
}

void followTarget(AS_ActionCamera& c, AS_Bullet& bullet, AS_BulletHiter& target, float zoom, const FollowSteps& s) {
    if (c.HitTarget) return;
    c.Follow = true;
    c.ObjectLookAt = &target.object();
    c.ActionBullet(s.action);
    c.Slowmotion(kFollowSlow, 10);
    c.LengthMult = s.dist;
    c.SetPosition(besideBullet(bullet, zoom), c.Detected);
    c.CameraOffset = s.detectOffset;
}

void followHit(AS_ActionCamera& c, ws::Vec3 point, const FollowSteps& s) {
    c.ActionBullet(s.hitAction);
    c.ObjectLookAt = nullptr;
    c.SlowmotionNow(s.hitSlow, s.hitSlowFor);
    c.Follow = true;
    c.lookAtPosition = point;
    c.SetPositionDistance(point, true);
}

void waitAtBullet(AS_ActionCamera& c, ws::SceneObject& bullet) {
    c.InAction = false;
    c.ObjectLookAt = &bullet;
    c.SetPosition(bullet.transform().position(), false);
}

}  // namespace wildscope
