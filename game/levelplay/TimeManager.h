// The slow-motion switch used by the gun and the bullet detector: sets the time scale and the
// physics step together, and while enabled ramps the time scale back up on real time, held within
// 0.000001..0.5. Depends only on the engine clock.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class TimeManager : public ws::Component {
public:
    /// Physics step at time scale 1, seconds.
    static constexpr float kBaseFixedStep = 0.02f;
    static constexpr float kRampMin = 0.000001f;
    static constexpr float kRampMax = 0.5f;

    /// The time scale last requested.
    float slowDownFactor = 0;
    /// The ramp length in seconds last requested.
    float slowDownLength = 0;

    /// Time scale := timeValue; physics step := time scale x 0.02 s (kept when the scale is 0).
    void DoSlowotion(float timeValue, float duration);
    void onFrame() override;

    static void reflect(ws::TypeBuilder<TimeManager>& t);
};

}  // namespace wildscope
