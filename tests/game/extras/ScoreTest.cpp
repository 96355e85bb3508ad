/*
 * Exercises scoring, its labels, the frame-time display, the free-moving rig, the typewriter,
 * particle effects and the slide carousel by running real components in a small engine. Most tests
 * share one fixture, which adds a UI module and a score component, so what the player would see
 * can be read back from the UI draw list. That list reflects a drawn frame, so a change has to be
 * followed by at least one frame before it is checked. Components that read their fields on waking
 * are built on an inactive object, filled in, and only then activated. Key presses are written
 * straight into the shared input state and released again by the test.
 */
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/UiModule.h"
#include "game/animals/DamageManager.h"
#include "game/extras/AutoType.h"
#include "game/extras/EffectsManager.h"
#include "game/extras/FreeMovers.h"
#include "game/extras/ScoreManager.h"
#include "game/extras/SliderMenu.h"
#include "game/extras/fpsDisplay.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::ScoreManager;

// Points are (whole tens of distance + 1) * score * factor. The factor is 1 up to 500, 2 above
// 500, 5 above 1000 and 10 above 1500. So 500.5 gives (50 + 1) * 10 * 2 = 1020, while exactly 500
// still gives 51 * 10 = 510, and 9.99 counts as no full ten.
TEST(ScorePoints, DistanceFactorsAndSteps) {
    struct Case { int score; float distance; int points; };
    const Case cases[] = {
        {10, 1250, 6300},   // factor 5: (125 + 1) * 10 * 5
        {10, 500, 510},     // the thresholds are strict
        {10, 500.5f, 1020}, // factor 2
        {10, 1000, 2020},
        {10, 1500, 7550},
        {10, 1500.5f, 15100},
        {1, 0, 1},
        {50, 9.99f, 50},
        {1000000, 1e30f, INT_MAX},  // held at the counter's limit
    };
    for (const Case& k : cases) EXPECT_EQ(ScoreManager::pointsFor(k.score, k.distance), k.points) << k.distance;
}

class ScoreTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        // The engine owns the module; ui is only a borrowed pointer, valid as long as the engine
        // keeps it.
        ui = engine->addModule(std::make_unique<ws::UiModule>());
        score = make("Score")->addComponent<ScoreManager>();
    }
    // Compares the whole text, so "SCORE 0" is not found inside "SCORE 6300".
    bool drawn(const std::string& text) const {
        for (const auto& c : ui->drawList())
            if (c.kind == ws::UiDrawCommand::Kind::Text && c.text == text) return true;
        return false;
    }
    ws::UiModule* ui = nullptr;
    ScoreManager* score = nullptr;
};

TEST_F(ScoreTest, AKillShowsTheBannerForThreeSecondsAndKeepsTheBest) {
    engine->frames(1);
    EXPECT_TRUE(drawn("SCORE 0"));
    EXPECT_TRUE(drawn("BEST 0 M."));
    score->AddScore(10, 1250);
    engine->frames(1);
    EXPECT_EQ(score->Score, 6300);
    EXPECT_TRUE(drawn("SCORE 6300"));
    EXPECT_TRUE(drawn("1250 M.\n+6300"));
    // Together with the frame above this stays just under three seconds; the next 0.3 s crosses
    // the limit.
    seconds(2.8);
    EXPECT_TRUE(drawn("1250 M.\n+6300"));
    seconds(0.3);
    EXPECT_FALSE(score->showdistance);
    EXPECT_FALSE(drawn("1250 M.\n+6300"));
    // The distance is cut, not rounded: 812.7 shows as 812 and scores (81 + 1) * 10 * 2 = 1640.
    // Being shorter than 1250, it must leave the best distance alone.
    score->AddScore(10, 812.7f);
    engine->frames(1);
    EXPECT_TRUE(drawn("BEST 1250 M."));
    EXPECT_TRUE(drawn("812 M.\n+1640"));
    EXPECT_EQ(score->Score, 6300 + 1640);
}

TEST_F(ScoreTest, LabelsSitWhereTheyAreWrittenFromTheTopLeft) {
    ws::Input::state().setScreenSize({1280, 720});
    score->BestDistance = 812.7f;
    score->AddScore(1, 0);
    engine->frames(1);
    ASSERT_TRUE(drawn("BEST 812 M."));
    for (const auto& c : ui->drawList()) {
        if (c.text == "SCORE 1") {
            // Rectangles count y upwards from the bottom of the screen. A label 20 below the top
            // and 40 high therefore starts at 720 - 20 - 40 = 660.
            EXPECT_EQ(c.rect, (ws::Rect{20, 720 - 20 - 40, 300, 40}));
            EXPECT_EQ(c.fontSize, 35);
            EXPECT_EQ(c.color, (ws::Color{0, 0, 0, 1}));
        }
        if (c.text == "0 M.\n+1") {
            // This puts the 300 by 100 banner at x 490 and y 310, centred on the 1280 by 720
            // screen.
            EXPECT_EQ(c.rect, (ws::Rect{640 - 150, 720 - (360 - 50) - 100, 300, 100}));
            EXPECT_EQ(c.alignment, ws::TextAnchor::MiddleCenter);
        }
    }
}

TEST_F(ScoreTest, AKillHandsItsPointsAndDistanceToTheScore) {
    auto* o = make("Deer", nullptr, false);
    auto* d = o->addComponent<wildscope::DamageManager>();
    d->Score = 10;
    o->setActive(true);
    engine->frames(1);
    d->ApplyDamage(200, {}, 1250.0f, wildscope::DamageManager::kHeadShot);
    // A head shot multiplies the animal's score by five before the distance counts: 10 becomes 50,
    // and 126 * 50 * 5 makes 31500.
    EXPECT_EQ(score->Score, ScoreManager::pointsFor(50, 1250));
    EXPECT_FLOAT_EQ(score->lastestDistance, 1250);
}

TEST(FrameTimeDisplay, TextAndSizes) {
    // 0.016 s is 62.5 frames a second, which prints as 62.
    EXPECT_EQ(wildscope::fpsDisplay::format(0.016f), "16.0 ms (62 fps)");
    EXPECT_EQ(wildscope::fpsDisplay::format(0.1f), "100.0 ms (10 fps)");
    EXPECT_EQ(wildscope::fpsDisplay::fontSizeFor(1080), 108);
    EXPECT_EQ(wildscope::fpsDisplay::bandFor(1080), 21);
}

TEST_F(ScoreTest, FrameTimeIsOffUntilF3OrTheSetting) {
    engine->addModule(std::make_unique<ws::InputModule>());
    make("Fps")->addComponent<wildscope::fpsDisplay>();
    engine->frames(2);
    // Looks for the fixed part of the text, since the numbers around it change with the frame
    // time.
    auto shown = [&] {
        for (const auto& c : ui->drawList())
            if (c.text.find(" ms (") != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(shown());
    // The key is held for one frame and released for the next, so that the later press counts as a
    // new one and toggles the display back.
    ws::Input::state().setKey("f3", true);
    engine->frames(1);
    ws::Input::state().setKey("f3", false);
    engine->frames(1);
    EXPECT_TRUE(shown());
    // The fallback is the opposite of the expected value here and in the check after switching
    // off, so a setting that was never written cannot pass.
    EXPECT_EQ(ws::Settings::getInt(wildscope::fpsDisplay::kSettingKey, 0), 1);  // remembered
    ws::Input::state().setKey("f3", true);
    engine->frames(1);
    ws::Input::state().setKey("f3", false);
    engine->frames(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(ws::Settings::getInt(wildscope::fpsDisplay::kSettingKey, 1), 0);
    // The setting turns it on from the start.
    ws::Settings::setInt(wildscope::fpsDisplay::kSettingKey, 1);
    // The first display was switched off above, so a second one is made to read the stored setting
    // as it starts.
    make("Fps2")->addComponent<wildscope::fpsDisplay>();
    engine->frames(2);
    EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace levelplay_test

namespace levelplay_test {
namespace {

TEST_F(ScoreTest, FreeMoversStayStillUnlessTheCommandLineAsks) {
    engine->addModule(std::make_unique<ws::InputModule>());
    ws::SceneObject* o = make("Rig");
    o->addComponent<wildscope::SimpleController>();
    ws::Input::state().setKey("up", true);
    ws::Input::state().setKey("right", true);
    seconds(1);
    EXPECT_EQ(o->transform().position(), (ws::Vec3{0, 0, 0}));
    // With both keys still held, only this flag changes between the two seconds, so it alone
    // accounts for the movement.
    wildscope::SimpleController::enabledFromCommandLine = true;
    seconds(1);
    ws::Input::state().setKey("up", false);
    ws::Input::state().setKey("right", false);
    // Each axis moves 3 units in the second, so the diagonal is not shortened to the speed of a
    // single axis. The tolerance leaves room for one step of 3 / 60 = 0.05.
    EXPECT_NEAR(o->transform().position().x, 3, 0.06f);
    EXPECT_NEAR(o->transform().position().z, 3, 0.06f);
}

TEST_F(ScoreTest, TypeWriterStartsEmptyAndTypesLetterByLetter) {
    ws::SceneObject* o = make("Brief", nullptr, false);
    auto* text = o->addComponent<ws::Text>();
    text->text = "old";
    auto* type = o->addComponent<wildscope::AutoType>();
    type->guiText = text;
    type->message1 = "Go";
    o->setActive(true);
    EXPECT_EQ(text->text, "");
    // The first letter falls between 0.45 s and 0.55 s after activation, and the second has
    // arrived by 0.8 s.
    seconds(0.45);
    EXPECT_EQ(text->text, "");
    seconds(0.1);
    EXPECT_EQ(text->text, "G");
    seconds(0.25);
    EXPECT_EQ(text->text, "Go");
    // Switching the object off and on restarts the typing, so the finished text must vanish at
    // once.
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(text->text, "");  // again from the start
}

}  // namespace
}  // namespace levelplay_test

namespace levelplay_test {
namespace {

TEST_F(ScoreTest, EffectsStartStoppedAndPlayWhereAsked) {
    ws::SceneObject* fxObject = make("Blood");
    auto* fx = fxObject->addComponent<ws::ParticleSystem>();
    ws::SceneObject* o = make("Effects", nullptr, false);
    auto* m = o->addComponent<wildscope::EffectsManager>();
    m->effects.emplace_back(fx);
    o->setActive(true);
    engine->frames(1);
    EXPECT_EQ(wildscope::EffectsManager::Instance(), m);
    EXPECT_FALSE(fx->isPlaying());
    ASSERT_EQ(m->effectClips.size(), 1u);
    // With one effect only index 0 is valid; -1, 1 (just past the end) and 7 must be ignored
    // without starting anything.
    for (int bad : {-1, 1, 7}) m->PlayEffect(bad, {1, 2, 3});
    EXPECT_FALSE(fx->isPlaying());
    m->PlayEffect(0, {1, 2, 3});
    EXPECT_TRUE(fx->isPlaying());
    // Playing an effect moves its own object to the requested point.
    EXPECT_EQ(fxObject->transform().position(), (ws::Vec3{1, 2, 3}));
    m->StopEffects();
    EXPECT_FALSE(fx->isPlaying());
}

}  // namespace
}  // namespace levelplay_test

namespace levelplay_test {
namespace {

TEST_F(ScoreTest, CarouselStepsSnapsAndStopsAtTheEnds) {
    ws::SceneObject* barObject = make("Bar");
    barObject->addComponent<ws::RectTransform>();
    auto* bar = barObject->addComponent<ws::Scrollbar>();
    ws::SceneObject* o = make("Carousel", nullptr, false);
    auto* c = o->addComponent<wildscope::SliderMenu>();
    c->HorizontalScrollBar = bar;
    c->Enable_Show_ScrollBar = true;
    c->Transition_In = c->Transition_Out = 0.5f;
    for (int i = 0; i < 3; ++i) c->LevelThumbnails.emplace_back(make("Slide" + std::to_string(i)));
    o->setActive(true);
    engine->frames(1);
    // Three slides share the bar's range from 0 to 1, so neighbours lie 1 / (3 - 1) = 0.5 apart.
    EXPECT_FLOAT_EQ(c->ScrollSteps, 0.5f);
    EXPECT_FLOAT_EQ(c->Element_Scale, 1.3f);
    // The target k goes 0.5, 1 and then stays at 1, as the third press has no slide left to reach.
    c->NextButton();
    c->NextButton();
    c->NextButton();
    EXPECT_FLOAT_EQ(c->k, 1);  // held at the last slide
    seconds(2);
    EXPECT_NEAR(bar->value(), 1, 1e-3f);
    EXPECT_NEAR(c->LevelThumbnails[2]->transform().localScale().x, 1.3f, 1e-3f);
    EXPECT_NEAR(c->LevelThumbnails[0]->transform().localScale().x, 1, 1e-3f);
    // A drag left between slides snaps to the nearer one.
    c->ContentDrag();
    // 0.4 is 0.1 away from the middle slide at 0.5 but 0.4 away from the first at 0, so both the
    // bar and k settle on 0.5.
    bar->setValue(0.4f);
    c->ContentDrag();
    seconds(2);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(c->k, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace levelplay_test
