#include "game/actioncam/BulletFollower.h"

#include "engine/core/Reflection.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/FollowSteps.h"

namespace wildscope {

namespace {
constexpr FollowSteps kSteps{
    .action = 2, .firstSlowNow = false, .firstSlowFor = 10, .dist = 0.2f,
    .firstOffset = {1, 0, 0}, .detectOffset = {1, 0, 0}, .hitAction = 2, .hitSlow = 0.5f, .hitSlowFor = 1.6f};
}

void BulletFollower::Shoot(ws::SceneObject& bullet) {
    if (ActionCam) waitAtBullet(*ActionCam, bullet);
}

void BulletFollower::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followFirst(*this, bullet, target, point, ZoomMulti, kSteps);
}

void BulletFollower::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followTarget(*this, bullet, target, point, ZoomMulti, kSteps);
}

void BulletFollower::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followHit(*this, bullet, target, point, kSteps);
}

void BulletFollower::reflect(ws::TypeBuilder<BulletFollower>& t) { t.field("ZoomMulti", &BulletFollower::ZoomMulti); }

}  // namespace wildscope
