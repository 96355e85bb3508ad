/*
 * Checks the level countdown, from its text format to the single failure it reports, and the
 * slow-motion ramp that changes the speed it runs at. The format tests call static functions and
 * need no scene. The countdown tests build a Timer, which freezes the scene as it wakes, so they
 * set the time scale and GameStarted themselves before running frames. The ramp tests depend on
 * real frame time of a sixtieth of a second, whatever the current scale is.
 */
#include "game/levelplay/Timer.h"

#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/levelplay/TimeManager.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::GlobalScripts;
using wildscope::Timer;

// Minutes are cut off while seconds are rounded, and neither is padded. So 59.6 gives 0 minutes
// and 60 seconds, shown as "0:60", and 119.5 gives "1:60". A slightly negative time must not show
// a minus sign.
TEST(TimerDisplay, MinutesTruncatedSecondsRounded) {
    struct Case {
        float time;
        const char* shown;
    };
    const Case cases[] = {
        {125, "2:5"}, {59.6f, "0:60"}, {59.4f, "0:59"}, {300, "5:0"}, {119.5f, "1:60"},
        {60, "1:0"},  {0.4f, "0:0"},   {0, "0:0"},      {-0.3f, "0:0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Timer::display(c.time), c.shown) << c.time;
}

// Converting NaN or a huge float to int is undefined in C++, so the value has to be limited first.
// The minute limits are the int range divided by 60, and a time that is not finite shows zero.
TEST(TimerDisplay, OutOfRangeValuesStayDefined) {
    EXPECT_EQ(Timer::display(std::numeric_limits<float>::quiet_NaN()), "0:0");
    EXPECT_EQ(Timer::wholeMinutes(1e30f), std::numeric_limits<int>::max() / 60);
    EXPECT_EQ(Timer::wholeMinutes(-1e30f), std::numeric_limits<int>::min() / 60);
    EXPECT_EQ(Timer::secondsText(std::numeric_limits<float>::infinity()), "0");
}

class TimerTest : public LevelPlayTest {
protected:
    // Timeup starts hidden, so seeing it active later proves that the countdown ended. No frame is
    // run here, which leaves the time at its starting value.
    Timer* timer() {
        auto* o = make("Timer", nullptr, false);
        auto* t = o->addComponent<Timer>();
        t->timerText = textObject("timerText");
        timeup = make("Timeup");
        timeup->setActive(false);
        t->Timeup = timeup;
        o->setActive(true);
        return t;
    }
    wildscope::GamePlay_UI_Handler* hud() {
        auto* o = make("HUD", nullptr, false);
        auto* h = o->addComponent<wildscope::GamePlay_UI_Handler>();
        // The panels start hidden so that a test can tell which one the handler opened.
        for (auto* p : {&h->successPanel, &h->failedPanel, &h->pausedPanel, &h->loadingPanel, &h->ObjectivePanel}) {
            *p = make("Panel", nullptr);
            (*p)->setActive(false);
        }
        h->HuntedAnimal = textObject("HuntedAnimal");
        h->kills = {2};
        o->setActive(true);
        return h;
    }
    ws::SceneObject* timeup = nullptr;
};

// The scale is tiny but not zero. Tests that need the clock to move must therefore set a scale
// after calling timer().
TEST_F(TimerTest, SetUpFreezesTheSceneAndStartsAtFiveMinutes) {
    Timer* t = timer();
    EXPECT_EQ(t->time, 300.0f);
    EXPECT_EQ(Timer::timemanager.getOrNull(), t);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.0000001f);
}

// The clock needs GameStarted set and timeOver clear. Either one alone leaves both time and text
// untouched.
TEST_F(TimerTest, IdleUntilTheGameStartsAndOnceDecided) {
    Timer* t = timer();
    ws::Time::setTimeScale(1);
    engine->frames(10);
    EXPECT_EQ(t->time, 300.0f);
    EXPECT_EQ(t->timerText->text, "");
    GlobalScripts::GameStarted = true;
    GlobalScripts::timeOver = true;
    engine->frames(10);
    EXPECT_EQ(t->time, 300.0f);
    GlobalScripts::timeOver = false;
    engine->frames(1);
    // The text is written before the frame's time is taken off. Afterwards about 299.98 s remain,
    // which would read "4:60".
    EXPECT_EQ(t->timerText->text, "5:0");
    EXPECT_LT(t->time, 300.0f);
}

TEST_F(TimerTest, ShowsTheTimeBeforeTheFrameAndTurnsRedBelowTenSeconds) {
    Timer* t = timer();
    ws::Time::setTimeScale(1);
    GlobalScripts::GameStarted = true;
    t->time = 10.02f;
    engine->frames(1);
    EXPECT_EQ(t->timerText->text, "0:10");
    EXPECT_EQ(t->timerText->color, ws::Color::white());
    // One frame takes 10.02 to about 10.003, still white. The second takes it to about 9.987, so
    // the colour follows the time left after the subtraction.
    engine->frames(1);
    EXPECT_EQ(t->timerText->color, (ws::Color{1, 0, 0, 1}));
    // Not changed back when more time is given.
    t->time = 100;
    engine->frames(1);
    EXPECT_EQ(t->timerText->color, (ws::Color{1, 0, 0, 1}));
}

TEST_F(TimerTest, TimeUpFailsTheLevelExactlyOnce) {
    wildscope::GamePlay_UI_Handler* h = hud();
    Timer* t = timer();
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::GameStarted = true;
    ws::Time::setTimeScale(1);
    // This lasts a little over two frames, so the third one takes the clock below zero.
    t->time = 0.04f;
    engine->frames(3);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_TRUE(timeup->activeSelf());
    EXPECT_TRUE(h->failedPanel->activeSelf());
    EXPECT_EQ(ws::Time::timeScale(), 0.0f);
    // Even with time flowing and the clock below zero, nothing happens again.
    ws::Time::setTimeScale(1);
    engine->frames(5);
    EXPECT_EQ(events("level_failed_GamePlay_TimeUp_0"), 1);
    EXPECT_EQ(events("level_started_GP_Fail_0"), 1);
}

// Two real seconds at half speed take one second off the clock.
TEST_F(TimerTest, SlowMotionSlowsTheClock) {
    Timer* t = timer();
    GlobalScripts::GameStarted = true;
    ws::Time::setTimeScale(0.5f);
    seconds(2);
    EXPECT_NEAR(t->time, 299.0f, 1e-3);
}

// The Timer has no text, no Timeup object and no HUD. The level must still be decided, and the
// missing text is logged once, not on every frame.
TEST_F(TimerTest, TimeOutWithoutDisplayOrHudStillDecidesTheLevel) {
    auto* o = make("Timer", nullptr, false);
    Timer* t = o->addComponent<Timer>();
    o->setActive(true);
    GlobalScripts::GameStarted = true;
    ws::Time::setTimeScale(1);
    t->time = 0.01f;
    engine->frames(2);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_EQ(events("level_failed_GamePlay_TimeUp_0"), 1);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "Timer: no timerText; the countdown runs without a display"), 1);
}

class TimeManagerTest : public LevelPlayTest {};

// The physics step is 0.02 times the scale, so 0.1 gives 0.002. The object stays inactive, which
// keeps the ramp from altering the values between calls.
TEST_F(TimeManagerTest, SlowMotionSetsScaleAndPhysicsStep) {
    auto* m = make("TM", nullptr, false)->addComponent<wildscope::TimeManager>();
    m->DoSlowotion(0.1f, 1);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(ws::Time::fixedDeltaTime(), 0.002f);
    EXPECT_EQ(m->slowDownFactor, 0.1f);
    EXPECT_EQ(m->slowDownLength, 1.0f);
    // Back to normal speed as the other parts ask for it; a scale of 0 keeps the last step.
    m->DoSlowotion(1, 1);
    EXPECT_FLOAT_EQ(ws::Time::fixedDeltaTime(), 0.02f);
    m->DoSlowotion(0, 1);
    EXPECT_EQ(ws::Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(ws::Time::fixedDeltaTime(), 0.02f);
}

// Each frame adds real frame time divided by the length. With a length of 1 that is 1/60, so
// eleven frames lead from 0.1 to about 0.283, and 0.5 is reached after some 0.4 s.
TEST_F(TimeManagerTest, RampClimbsOnRealTimeAndStopsAtHalf) {
    auto* o = make("TM", nullptr, false);
    auto* m = o->addComponent<wildscope::TimeManager>();
    m->DoSlowotion(0.1f, 1);
    o->setActive(true);
    engine->frames(1);
    EXPECT_NEAR(ws::Time::timeScale(), 0.1f + 1.0f / 60, 1e-5);
    engine->frames(10);
    EXPECT_NEAR(ws::Time::timeScale(), 0.1f + 11.0f / 60, 1e-4);
    seconds(1);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.5f);
    // While it runs it overrides other requests on the next frame.
    ws::Time::setTimeScale(1);
    engine->frames(1);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.5f);
}

// A zero length acts as an endlessly steep ramp and lands on the upper limit at once. With -0.01 a
// frame subtracts about 1.67, so the result is held at the small positive floor instead of going
// below zero.
TEST_F(TimeManagerTest, ZeroLengthGoesStraightToHalfAndNegativeSinksToTheFloor) {
    auto* o = make("TM", nullptr, false);
    auto* m = o->addComponent<wildscope::TimeManager>();
    m->DoSlowotion(0.1f, 0);
    o->setActive(true);
    engine->frames(1);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.5f);
    m->DoSlowotion(0.1f, -0.01f);
    engine->frames(1);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.000001f);
}

}  // namespace
}  // namespace levelplay_test
