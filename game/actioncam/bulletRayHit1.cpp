#include "game/actioncam/bulletRayHit1.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/actioncam/RayTarget.h"
#include "game/actioncam/bulletDetector.h"
#include "game/actioncam/follow.h"

namespace wildscope {

namespace {
constexpr float kSlowScale = 0.01f;
constexpr float kSlowDuration = 400;
}

void bulletRayHit1::onStart() { instance = this; }

void bulletRayHit1::onPhysicsStep() {
    if (follow::followChk) RunningDetected();
}

void bulletRayHit1::RunningDetected() {
    ws::RaycastHit hit;
    switch (lookAhead(*this, kRayLength, &hit)) {
    case RaySight::Target:
        ws::Log::info("Running my bulletRayScript:" + hitName(hit));
        bulletDetector::instance->slowMotionNow(kSlowScale, kSlowDuration);
        runningDetect = true;
        break;
    case RaySight::Scenery: follow::followChk = false; break;
    case RaySight::Nothing: break;
    }
}

void bulletRayHit1::reflect(ws::TypeBuilder<bulletRayHit1>& t) {
    t.field("runningDetect", &bulletRayHit1::runningDetect).method("RunningDetected", &bulletRayHit1::RunningDetected);
}

}  // namespace wildscope
