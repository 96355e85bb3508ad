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
    if (!ActionCam) return;
    followFirst(*ActionCam, bullet, ZoomMulti, kSteps);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset1::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    followTarget(*ActionCam, bullet, target, ZoomMulti, kSteps);
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset1::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    followHit(*ActionCam, point, kSteps);
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void AP_BulletFollowPreset1::reflect(ws::TypeBuilder<AP_BulletFollowPreset1>& t) { t.field("ZoomMulti", &AP_BulletFollowPreset1::ZoomMulti); }

}  // namespace wildscope
