#include "game/levelplay/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/scene/Time.h"

namespace wildscope {

void TimeManager::DoSlowotion(float timeValue, float duration) {
    slowDownFactor = timeValue;
    slowDownLength = duration;
    ws::Time::setTimeScale(timeValue);
    // A step of 0 is refused by the clock, which keeps the last one.
    ws::Time::setFixedDeltaTime(ws::Time::timeScale() * kBaseFixedStep);
}

void TimeManager::onFrame() {
    float scale = ws::Time::timeScale();
    if (slowDownLength == 0) {
        // An instant ramp: 1/0 would be infinite (and NaN on a frame of no time).
        scale = kRampMax;
    } else {
        scale += (1.0f / slowDownLength) * ws::Time::unscaledDeltaTime();
    }
    if (std::isnan(scale)) scale = kRampMax;
    ws::Time::setTimeScale(std::clamp(scale, kRampMin, kRampMax));
}

void TimeManager::reflect(ws::TypeBuilder<TimeManager>& t) {
    t.field("slowDownFactor", &TimeManager::slowDownFactor)
        .field("slowDownLength", &TimeManager::slowDownLength)
        .method("DoSlowotion", &TimeManager::DoSlowotion);
}

}  // namespace wildscope
