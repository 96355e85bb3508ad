#include "game/levelplay/Timer.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Time.h"
#include "game/core/GlobalScripts.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/services/CustomAnalytics.h"

namespace wildscope {

namespace {
constexpr float kStartSeconds = 300;
constexpr float kRedBelow = 10;
}  // namespace

void Timer::onCreate() {
    time = kStartSeconds;
    timemanager = ws::Ref<Timer>(this);
    ws::Time::setTimeScale(kBriefingTimeScale);
}

int Timer::wholeMinutes(float t) {
    if (std::isnan(t)) return 0;
    // The integer part first, then whole minutes; clamped so huge values stay defined.
    double whole = std::trunc(double(t));
    if (whole >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max() / 60;
    if (whole <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min() / 60;
    return int(whole) / 60;
}

std::string Timer::secondsText(float t) {
    if (!std::isfinite(t)) return "0";
    // Nearest whole number, halves away from zero; a negative zero shows as 0.
    long long s = std::llround(std::fmod(double(t), 60.0));
    return std::to_string(s);
}

std::string Timer::display(float t) { return std::to_string(wholeMinutes(t)) + ":" + secondsText(t); }

void Timer::onFrame() {
    if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;
    minutes = std::to_string(wholeMinutes(time));
    seconds = secondsText(time);
    // A missing display must not keep the level from ending: the clock runs on without it.
    if (timerText) timerText->text = minutes + ":" + seconds;
    else if (!m_reportedNoText) {
        m_reportedNoText = true;
        ws::Log::error("Timer: no timerText; the countdown runs without a display");
    }
    time -= ws::Time::deltaTime();
    if (time < kRedBelow && timerText) timerText->color = ws::Color{1, 0, 0, 1};
    if (time <= 0 && !GlobalScripts::timeOver) {
        GlobalScripts::timeOver = true;
        if (Timeup) Timeup->setActive(true);
        if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->Level_Failed();
        else ws::Log::error("Timer: no GamePlay_UI_Handler to fail the level");
        CustomAnalytics::logLevelFailed("GamePlay_TimeUp", std::to_string(GlobalScripts::CurrLevelIndex));
    }
}

void Timer::reflect(ws::TypeBuilder<Timer>& t) {
    // Its set-up must come before the placement controller's, which writes the level's limit.
    t.order(-200)
        .field("timerText", &Timer::timerText)
        .field("time", &Timer::time)
        .field("Timeup", &Timer::Timeup)
        .field("minutes", &Timer::minutes)
        .field("seconds", &Timer::seconds);
}

}  // namespace wildscope
