// The level countdown: holds the remaining seconds, shows them as minutes and seconds, turns red in
// the last ten seconds and fails the level once when the time is up. Its set-up freezes the scene
// (time scale 0.0000001) until the briefing is dismissed. Runs on scaled time, so slow motion and a
// time scale of 0 slow or stop it. Depends on GlobalScripts (the clock flags) and the HUD.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Timer : public ws::Component {
public:
    /// The live countdown; the placement controller and the objective tracker set its time.
    static inline ws::Ref<Timer> timemanager;
    /// Time scale of the frozen briefing.
    static constexpr float kBriefingTimeScale = 0.0000001f;

    ws::Ref<ws::Text> timerText;
    /// Remaining seconds; 300 at set-up, then the level's limit.
    float time = 0;
    /// Shown when the time has run out.
    ws::Ref<ws::SceneObject> Timeup;
    /// The two parts last shown.
    std::string minutes;
    std::string seconds;

    void onCreate() override;
    void onFrame() override;

    /// Whole minutes of `t`, truncated toward zero (0 for NaN, clamped to the int range).
    static int wholeMinutes(float t);
    /// The seconds part of `t`: t modulo 60, rounded to the nearest whole number.
    static std::string secondsText(float t);
    /// "M:S" as the clock shows it: 125 -> "2:5", 59.6 -> "0:60".
    static std::string display(float t);

    static void reflect(ws::TypeBuilder<Timer>& t);

private:
    bool m_reportedNoText = false;
};

}  // namespace wildscope
