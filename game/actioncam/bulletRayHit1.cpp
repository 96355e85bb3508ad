/*
 * Tests the way ahead in each physics step while follow::followChk is up, and notes in
 * runningDetect that a target was met.
 */
#include "game/actioncam/bulletRayHit1.h"

#include "engine/core/Reflection.h"
#include "game/actioncam/RayTarget.h"
#include "game/actioncam/follow.h"

namespace wildscope {

void bulletRayHit1::onStart() { instance = this; }

void bulletRayHit1::onPhysicsStep() {
    if (follow::followChk) RunningDetected();
}

void bulletRayHit1::RunningDetected() {
    // runningDetect does not end the search, so slowAhead runs again in the next step.
    if (slowAhead(*this, kRayLength, 0.01f, "Running my bulletRayScript:") == RaySight::Target) runningDetect = true;
}

void bulletRayHit1::reflect(ws::TypeBuilder<bulletRayHit1>& t) {
    t.field("runningDetect", &bulletRayHit1::runningDetect).method("RunningDetected", &bulletRayHit1::RunningDetected);
}

}  // namespace wildscope
