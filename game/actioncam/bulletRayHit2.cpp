#include "game/actioncam/bulletRayHit2.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/actioncam/RayTarget.h"
#include "game/actioncam/bulletDetector.h"
#include "game/actioncam/follow.h"

namespace wildscope {

namespace {
constexpr float kSlowScale = 0.05f;
constexpr float kSlowDuration = 400;
}

void bulletRayHit2::onPhysicsStep() {
    if (follow::followChk && !hitTarget) HittingDetect();
}

void bulletRayHit2::HittingDetect() {
    ws::RaycastHit hit;
    switch (lookAhead(*this, kRayLength, &hit)) {
    case RaySight::Target:
        ws::Log::info("HIt in my bulletRayScript:" + hitName(hit));
        bulletDetector::instance->slowMotionNow(kSlowScale, kSlowDuration);
        hitTarget = true;
        break;
    case RaySight::Scenery: follow::followChk = false; break;
    case RaySight::Nothing: break;
    }
}

void bulletRayHit2::reflect(ws::TypeBuilder<bulletRayHit2>& t) {
    t.field("hitTarget", &bulletRayHit2::hitTarget).method("HittingDetect", &bulletRayHit2::HittingDetect);
}

}  // namespace wildscope
