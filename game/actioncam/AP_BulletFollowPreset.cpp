#include "game/actioncam/AP_BulletFollowPreset.h"

#include "engine/core/Reflection.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/FollowSteps.h"

namespace wildscope {

namespace {
constexpr FollowSteps kSteps{
    .action = 10, .firstSlowNow = true, .firstSlowFor = 3, .dist = 0.1f,
    .firstOffset = {-1, 0, 0}, .detectOffset = {-1, 0, 0}, .hitAction = 0.1f, .hitSlow = 0.15f, .hitSlowFor = 2.5f};
}

void AP_BulletFollowPreset::Shoot(ws::SceneObject& bullet) {
    if (ActionCam) waitAtBullet(*ActionCam, bullet);
}

void AP_BulletFollowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followFirst(*this, bullet, target, point, ZoomMulti, kSteps);
}

void AP_BulletFollowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followTarget(*this, bullet, target, point, ZoomMulti, kSteps);
}

void AP_BulletFollowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followHit(*this, bullet, target, point, kSteps);
}

void AP_BulletFollowPreset::reflect(ws::TypeBuilder<AP_BulletFollowPreset>& t) { t.field("ZoomMulti", &AP_BulletFollowPreset::ZoomMulti); }

}  // namespace wildscope
