/*
 * Places the camera beside the bullet with slow motion at first detection and gives the view back
 * on the hit. Launch only puts the camera on standby.
 */
#include "game/actioncam/AP_Slowmotion.h"

#include "engine/core/Reflection.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/FollowSteps.h"
#include "game/actioncam/PresetPositions.h"

namespace wildscope {

void AP_Slowmotion::Shoot(ws::SceneObject&) {
    if (ActionCam) standBy(*ActionCam);
}

void AP_Slowmotion::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.InAction) {
        c.Follow = true;
        c.SetPosition(besideBullet(bullet, ZoomMulti, 2), false);
        // Eases in: from full speed the scale goes 1, 0.55, 0.325 and on towards 0.1, for one real
        // second.
        c.Slowmotion(0.1f, 1);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_Slowmotion::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    // Ends the action and restores the other cameras, but leaves time alone; a slow motion still
    // running plays out in onFrame.
    ActionCam->ClearTarget();
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void AP_Slowmotion::reflect(ws::TypeBuilder<AP_Slowmotion>& t) { t.field("ZoomMulti", &AP_Slowmotion::ZoomMulti); }

}  // namespace wildscope
