// The gameplay scene's one entry point for slow motion during a shot: forwards to the time-scale
// controller. It also initialises its own action preset at start.
// Depends on TimeManager, AS_ActionPreset, follow.
#pragma once

#include "engine/scene/Component.h"
#include "game/levelplay/TimeManager.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AS_ActionPreset;

class bulletDetector : public ws::Component {
public:
    /// The preset initialised at start; may be absent.
    ws::Ref<AS_ActionPreset> ActionPresets;
    /// The time-scale controller.
    ws::Ref<TimeManager> time;
    /// The detector of the running scene, set at its start.
    static inline ws::Ref<bulletDetector> instance;
    bool Detected = false;
    /// Copied into follow::followChk by chkFunction.
    bool folowChkSecond = false;

    void onStart() override;

    /// Time scale := timeValue at once; the controller lets it rise again over `duration`.
    void slowMotionNow(float timeValue, float duration);
    /// Time scale back to 1.
    void TimeReset();
    /// follow::followChk := folowChkSecond.
    void chkFunction();
    /// Initialises ActionPresets.
    void Inetialize();

    static void reflect(ws::TypeBuilder<bulletDetector>& t);
};

}  // namespace wildscope
