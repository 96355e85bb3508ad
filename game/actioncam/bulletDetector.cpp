/*
 * Gives other code a static way to reach the time controller, through instance, which onStart
 * sets. Slow motion and its reset both end in the same DoSlowotion call and differ only in the
 * values passed.
 */
#include "game/actioncam/bulletDetector.h"

#include "engine/core/Reflection.h"
#include "game/actioncam/AS_ActionPreset.h"
#include "game/actioncam/follow.h"

namespace wildscope {

void bulletDetector::onStart() {
    // A later start overwrites this, so instance refers to the detector that started last.
    instance = this;
    Inetialize();
}

void bulletDetector::slowMotionNow(float timeValue, float duration) { time->DoSlowotion(timeValue, duration); }

void bulletDetector::TimeReset() { time->DoSlowotion(1, 0.1f); }

// This is a copy, not a raise: with folowChkSecond at its default false, the call lowers the
// aim-lock flag.
void bulletDetector::chkFunction() { follow::followChk = folowChkSecond; }

void bulletDetector::Inetialize() { ActionPresets->Initialize(); }

void bulletDetector::reflect(ws::TypeBuilder<bulletDetector>& t) {
    t.field("ActionPresets", &bulletDetector::ActionPresets)
        .field("time", &bulletDetector::time)
        .field("Detected", &bulletDetector::Detected)
        .field("folowChkSecond", &bulletDetector::folowChkSecond)
        .method("TimeReset", &bulletDetector::TimeReset)
        .method("chkFunction", &bulletDetector::chkFunction)
        .method("Inetialize", &bulletDetector::Inetialize)
        .method("slowMotionNow", &bulletDetector::slowMotionNow);
}

}  // namespace wildscope
