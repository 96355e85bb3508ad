/*
 * Waits at the launch point, moves beside the bullet on first detection and saves its strong slow
 * motion for the hit. Each hook does nothing without a camera, and the detection and hit hooks end
 * in the base class version.
 */
#include "game/actioncam/AP_HitSlowPreset.h"

#include "engine/core/Reflection.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/FollowSteps.h"
#include "game/actioncam/PresetPositions.h"

namespace wildscope {

void AP_HitSlowPreset::Shoot(ws::SceneObject& bullet) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    standBy(c);
    c.SetPosition(bullet.transform().position(), false);
}

void AP_HitSlowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.InAction) {
        c.Follow = true;
        c.SetPosition(besideBullet(bullet, ZoomMulti, 2), false);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.ActionBullet(3);
    // Must be cleared for the hit point to hold: a set ObjectLookAt overwrites lookAtPosition on
    // each physics step.
    c.ObjectLookAt = nullptr;
    // Time drops at once instead of easing; one real second at 0.02 is about 0.02 seconds of game
    // time.
    c.SlowmotionNow(0.02f, 1);
    c.Follow = true;
    c.lookAtPosition = point;
    // Sets a goal without moving the camera, so it glides over. Follow then recomputes the goal
    // each step, at half distance: Length 4 gives 2.
    c.cameraPosition = besideHit(target, point, ZoomMulti, 2 * ZoomMulti);
    c.LengthMult = 0.5f;
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void AP_HitSlowPreset::reflect(ws::TypeBuilder<AP_HitSlowPreset>& t) { t.field("ZoomMulti", &AP_HitSlowPreset::ZoomMulti); }

}  // namespace wildscope
