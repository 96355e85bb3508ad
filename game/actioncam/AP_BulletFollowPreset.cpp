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
    if (!ActionCam) return;
    followFirst(*ActionCam, bullet, ZoomMulti, kSteps);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    followTarget(*ActionCam, bullet, target, ZoomMulti, kSteps);
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    followHit(*ActionCam, point, kSteps);
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void AP_BulletFollowPreset::reflect(ws::TypeBuilder<AP_BulletFollowPreset>& t) { t.field("ZoomMulti", &AP_BulletFollowPreset::ZoomMulti); }

}  // namespace wildscope
