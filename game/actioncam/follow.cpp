/*
 * Logs three bullet events and passes each on to AS_ActionPreset unchanged. The first two also
 * raise the static followChk, before the base handler runs.
 */
#include "game/actioncam/follow.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace wildscope {

void follow::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followChk = true;
    ws::Log::info("First Detected");
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void follow::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    followChk = true;
    ws::Log::info("target Detected");
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

// Leaves followChk as it is: a hit neither raises nor lowers the lock here.
void follow::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    ws::Log::info("target Hitted");
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void follow::reflect(ws::TypeBuilder<follow>&) {}

}  // namespace wildscope
