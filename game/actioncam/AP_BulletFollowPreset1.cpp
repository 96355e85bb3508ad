#include "game/actioncam/AP_BulletFollowPreset1.h"

#include "engine/core/Reflection.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/FollowSteps.h"

namespace wildscope {

namespace {
constexpr FollowSteps kSteps{
    .action = 10, .firstSlowNow = false, .firstSlowFor = 10, .dist = 0.2f,
    .firstOffset = {-1, 0, 0}, .detectOffset = {0, 1, 0}, .hitAction = 2, .hitSlow = 0.1f, .hitSlowFor = 1.6f};
}

void AP_BulletFollowPreset1::Shoot(ws::SceneObject& bullet) {
    if (ActionCam) waitAtBullet(*ActionCam, bullet);
}

void AP_BulletFollowPreset1::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followFirst(*this, bullet, target, point, ZoomMulti, kSteps);
}

void AP_BulletFollowPreset1::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followTarget(*this, bullet, target, point, ZoomMulti, kSteps);
}

void AP_BulletFollowPreset1::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followHit(*this, bullet, target, point, kSteps);
}

void AP_BulletFollowPreset1::reflect(ws::TypeBuilder<AP_BulletFollowPreset1>& t) { t.field("ZoomMulti", &AP_BulletFollowPreset1::ZoomMulti); }

}  // namespace wildscope
