/*
 * Checks the on-screen signs for a locked target and for hits and kills, mostly with the game
 * slowed to a hundredth of its speed. The lock tests change the crosshair colour, run frames and
 * read the brackets, since the colour is the only link between gun and indicator. The hit and kill
 * test uses static calls that reach the scene through HitFeedback::instance. Both kinds of sign
 * have to run on real time, or they would seem frozen during slow motion.
 */
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/levelplay/HitFeedback.h"
#include "game/levelplay/LockIndicator.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::HitFeedback;
using wildscope::LockIndicator;

class LockIndicatorTest : public LevelPlayTest {
protected:
    // The object stays inactive until its three references are set, so the component never wakes
    // half wired.
    LockIndicator* build() {
        aim = textlessImage("simpleAim");
        brackets = make("LockBrackets");
        label = make("LockLabel");
        ws::SceneObject* o = make("Feedback", nullptr, false);
        auto* lock = o->addComponent<LockIndicator>();
        lock->crosshair = aim;
        lock->brackets = brackets;
        lock->lockLabel = label;
        o->setActive(true);
        return lock;
    }
    ws::Image* textlessImage(const char* name) { return make(name)->addComponent<ws::Image>(); }
    float bracketScale() const { return brackets->transform().localScale().x; }
    ws::Image* aim = nullptr;
    ws::SceneObject* brackets = nullptr;
    ws::SceneObject* label = nullptr;
};

// Green would count as a lock, but without the setting both extra signs must stay hidden.
TEST_F(LockIndicatorTest, OffByDefaultTheLockIsOnlyTheCrosshairColour) {
    build();
    aim->color = ws::Color::green();
    engine->frames(3);
    EXPECT_FALSE(brackets->activeSelf());
    EXPECT_FALSE(label->activeSelf());
}

TEST_F(LockIndicatorTest, WithTheSettingTheLockShowsByShapeAndKeepsMovingInSlowMotion) {
    // Set before build() so that the option is already on when the component wakes.
    ws::Settings::setInt(LockIndicator::kSettingKey, 1);
    build();
    engine->frames(2);
    EXPECT_FALSE(brackets->activeSelf());
    aim->color = ws::Color::green();
    ws::Time::setTimeScale(0.01f);  // a locked shot is followed in slow motion
    engine->frame();
    EXPECT_TRUE(brackets->activeSelf());
    EXPECT_TRUE(label->activeSelf());
    // Thirty frames are half a second of real time but only 5 ms of game time. A pulse driven by
    // game time would hardly move and could not reach both limits.
    float lowest = 10, highest = 0;
    for (int f = 0; f < 30; ++f) {
        engine->frame();
        lowest = std::min(lowest, bracketScale());
        highest = std::max(highest, bracketScale());
    }
    EXPECT_LT(lowest, 1.03f);
    EXPECT_GT(highest, 1.11f);
    // Any other colour is no lock (the gun reads exactly this green).
    aim->color = ws::Color{0, 1, 0, 0.5f};
    // Only the alpha differs from green here, so the comparison has to include it.
    engine->frame();
    EXPECT_FALSE(brackets->activeSelf());
    EXPECT_FALSE(label->activeSelf());
}

// The pulse starts fully open at 1 + pulseDepth and is closed, at 1, half a period later: with a
// rate of 2 per second that would be at 0.25 s. The small tolerance allows for float rounding at
// the top.
TEST_F(LockIndicatorTest, PulseStaysBetweenClosedAndOpen) {
    LockIndicator* lock = build();
    for (float t = 0; t < 2; t += 0.05f) {
        EXPECT_GE(lock->pulseAt(t), 1.0f);
        EXPECT_LE(lock->pulseAt(t), 1.0f + lock->pulseDepth + 1e-6f);
    }
    EXPECT_FLOAT_EQ(lock->pulseAt(0), 1.0f + lock->pulseDepth);
    EXPECT_NEAR(lock->pulseAt(0.5f / lock->pulseRate), 1.0f, 1e-5f);
}

TEST_F(LevelPlayTest, HitAndKillFeedbackCountRealTime) {
    ws::SceneObject* marker = make("HitMarker");
    ws::SceneObject* confirm = make("KillConfirm");
    ws::Text* points = textObject("KillPoints", confirm);
    ws::SceneObject* o = make("Feedback", nullptr, false);
    auto* fb = o->addComponent<HitFeedback>();
    fb->hitMarker = marker;
    fb->killConfirm = confirm;
    fb->killPoints = points;
    o->setActive(true);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(confirm->activeSelf());
    // Without a HUD in the scene the calls do nothing.
    HitFeedback::instance.reset();
    HitFeedback::hit();
    EXPECT_FALSE(marker->activeSelf());
    // The static calls work through this reference, so it must be back before the next hit() or
    // kill().
    HitFeedback::instance = ws::Ref<HitFeedback>(fb);

    ws::Time::setTimeScale(0.01f);
    HitFeedback::hit();
    HitFeedback::kill(6300, {0, 0, 0});
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_TRUE(confirm->activeSelf());
    EXPECT_EQ(points->text, "+6300");
    // seconds() counts real time: at this scale only 5 ms of game time pass, yet the marker is
    // gone. The kill sign outlasts it and has vanished by 2.1 s.
    seconds(0.5);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(confirm->activeSelf());
    seconds(1.6);
    EXPECT_FALSE(confirm->activeSelf());
    // A kill worth nothing shows an empty text instead of "+0".
    HitFeedback::kill(0, {0, 0, 0});
    EXPECT_EQ(points->text, "");
}

}  // namespace
}  // namespace levelplay_test
