/*
 * Casts a bullet's three look-ahead rays from longest to shortest, each stage opening the next
 * through a flag that stays set. A stage can run in the same physics step as the one that opened
 * it, and once open the two shorter rays are cast again in each step. A ray that meets scenery
 * clears the shared follow::followChk, which stops the later stages and the later steps for as
 * long as that flag stays false.
 */
#include "game/weapon/bulletRayHit.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/actioncam/RayTarget.h"
#include "game/actioncam/bulletDetector.h"
#include "game/actioncam/follow.h"
#include "game/weapon/Gun.h"

namespace wildscope {

void bulletRayHit::onStart() {
    // Every new bullet withdraws a detach request left by the last one.
    Gun::camDetachChk = false;
}

void bulletRayHit::onPhysicsStep() {
    if (!follow::followChk) return;
    if (!firstDetecte) {
        FirstDetected();
        // Read again because the stage above may just have cleared the flag.
        if (!follow::followChk) return;
    }
    if (firstDetecte) {
        RunningDetected();
        if (!follow::followChk) return;
    }
    if (runningDetect) HittingDetect();
}

void bulletRayHit::FirstDetected() {
    ws::RaycastHit hit;
    switch (lookAhead(*this, 2000, &hit)) {
        case RaySight::Target:
            ws::Log::info("First Detect my Sc:" + hitName(hit));
            firstDetecte = true;
            break;
        // Unlike the two shorter rays, this one ends the follow without raising Gun::camDetachChk.
        case RaySight::Scenery: follow::followChk = false; break;
        case RaySight::Nothing: break;
    }
}

void bulletRayHit::RunningDetected() {
    switch (lookAhead(*this, 30)) {
        case RaySight::Target: runningDetect = true; break;
        case RaySight::Scenery:
            Gun::camDetachChk = true;
            follow::followChk = false;
            break;
        case RaySight::Nothing: break;
    }
}

void bulletRayHit::HittingDetect() {
    switch (lookAhead(*this, 5)) {
        case RaySight::Target:
            if (bulletDetector* d = bulletDetector::instance.getOrNull()) d->slowMotionNow(0.5f, 400);
            hitTarget = true;
            break;
        case RaySight::Scenery:
            Gun::camDetachChk = true;
            follow::followChk = false;
            break;
        case RaySight::Nothing: break;
    }
}

void bulletRayHit::reflect(ws::TypeBuilder<bulletRayHit>& t) {
    t.field("firstDetecte", &bulletRayHit::firstDetecte)
        .field("runningDetect", &bulletRayHit::runningDetect)
        .field("hitTarget", &bulletRayHit::hitTarget);
}

}  // namespace wildscope
