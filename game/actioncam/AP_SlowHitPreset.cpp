/*
 * Slows time near the target and watches the bullet arrive from the side, with a separate path for
 * a hit that came without target detection. The camera's InAction, HitTarget and Detected flags
 * decide which steps apply, so hooks arriving late or out of order do not restart the shot.
 */
#include "game/actioncam/AP_SlowHitPreset.h"

#include "engine/core/Reflection.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/PresetPositions.h"

namespace wildscope {

void AP_SlowHitPreset::Shoot(ws::SceneObject& bullet) {
    if (ActionCam) ActionCam->SetPosition(bullet.transform().position(), false);
}

void AP_SlowHitPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.InAction) {
        c.Slowmotion(0.1f, 0.5f);
        c.Follow = true;
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_SlowHitPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    // A detection reported after the hit must not pull the camera back to the bullet.
    if (!c.HitTarget) {
        c.ObjectLookAt = &bullet.object();
        c.Follow = true;
        c.SlowmotionNow(0.02f, 3);
        // Off to the target's side at the full camera distance.
        c.SetPosition(besideHit(target, point, c.Length, 0), false);
        // Ten real seconds is an upper bound; the hit restarts the clock with three.
        c.ActionBullet(10);
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_SlowHitPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    // The camera already stands beside the target, so it stays there and keeps its last aim.
    if (c.Detected) {
        c.ObjectLookAt = nullptr;
        c.ActionBullet(3);
        c.Follow = false;
    } else {
        c.ActionBullet(2);
        c.ObjectLookAt = nullptr;
        c.SlowmotionNow(0.1f, 1.6f);
        c.Follow = false;
        c.lookAtPosition = point;
        // Blended, so the camera glides to the hit. Follow is off by now, or the goal would be
        // replaced on the next physics step.
        c.SetPositionDistance(point, true);
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void AP_SlowHitPreset::reflect(ws::TypeBuilder<AP_SlowHitPreset>& t) { t.field("ZoomMulti", &AP_SlowHitPreset::ZoomMulti); }

}  // namespace wildscope
