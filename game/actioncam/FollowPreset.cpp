/*
 * Forwards each stage of a shot to the shared follow functions, together with this preset's zoom
 * and table.
 */
#include "game/actioncam/FollowPreset.h"

#include "game/actioncam/AS_ActionCamera.h"

namespace wildscope {

void FollowPreset::Shoot(ws::SceneObject& bullet) {
    // Checked here because waitAtBullet takes the camera by reference; the other stages pass the
    // preset and the follow functions check its camera.
    if (ActionCam) waitAtBullet(*ActionCam, bullet);
}

void FollowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followFirst(*this, bullet, target, point, ZoomMulti, *m_steps);
}

void FollowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followTarget(*this, bullet, target, point, ZoomMulti, *m_steps);
}

void FollowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    // No zoom is passed, since followHit places the camera by distance from the hit point.
    followHit(*this, bullet, target, point, *m_steps);
}

}  // namespace wildscope
