/*
 * Steers the shared action camera through a shot by answering the launch, first detection, target
 * detection and hit hooks. The detection and hit hooks set the camera first and then pass the
 * event on to AS_ActionPreset; with no camera they return early and the base is not called either.
 */
#include "game/actioncam/AP_FastHit.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/PresetPositions.h"

namespace wildscope {

void AP_FastHit::Shoot(ws::SceneObject& bullet) {
    if (ActionCam) ActionCam->SetPosition(bullet.transform().position(), false);
}

void AP_FastHit::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    // An action already running keeps its own slow motion.
    if (!ActionCam->InAction) ActionCam->Slowmotion(0.5f, 0.3f);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_FastHit::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.ObjectLookAt = &target.object();
    // With Follow on, the camera's next physics step would work out a new goal and undo the fixed
    // place chosen below.
    c.Follow = false;
    c.Slowmotion(0.2f, 0.2f);
    c.SetPositionDistance(target.transform().position(), false);
    c.ActionBullet(2);
    ws::Log::info(">>>" + (c.ObjectLookAt ? c.ObjectLookAt->name() : std::string("null")));
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_FastHit::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    // Without an earlier detection the camera has not been brought to the target yet, so it jumps
    // there now.
    if (!c.Detected) c.SetPositionDistance(target.transform().position(), false);
    c.ObjectFollowing = nullptr;
    c.Follow = false;
    c.ObjectLookAt = nullptr;
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void AP_FastHit::reflect(ws::TypeBuilder<AP_FastHit>& t) { t.field("ZoomMulti", &AP_FastHit::ZoomMulti); }

}  // namespace wildscope
