/*
 * Looks ahead in each physics step while follow::followChk is up, until hitTarget is set.
 */
#include "game/actioncam/bulletRayHit2.h"

#include "engine/core/Reflection.h"
#include "game/actioncam/RayTarget.h"
#include "game/actioncam/follow.h"

namespace wildscope {

void bulletRayHit2::onPhysicsStep() {
    // hitTarget is a latch: nothing here clears it, so one target sighting ends the search for
    // this component.
    if (follow::followChk && !hitTarget) HittingDetect();
}

void bulletRayHit2::HittingDetect() {
    if (slowAhead(*this, kRayLength, 0.05f, "HIt in my bulletRayScript:") == RaySight::Target) hitTarget = true;
}

void bulletRayHit2::reflect(ws::TypeBuilder<bulletRayHit2>& t) {
    t.field("hitTarget", &bulletRayHit2::hitTarget).method("HittingDetect", &bulletRayHit2::HittingDetect);
}

}  // namespace wildscope
