/*
 * Drives an animator from a small JSON state machine and checks which state it is in, how far the
 * clip has moved Body, and what gets logged. The fixture registers three clips, builds the
 * controller from the JSON against the engine's assets and hands it to an Animator on the deer.
 * The tests then set parameters and step frames, since a parameter takes effect at the next frame
 * and not when it is set. A separate table feeds faulty controllers to the same loader without an
 * engine.
 */
#include "AnimationFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

using namespace wstest;
using ws::WrapMode;

namespace {

// State names differ from clip names by case, so a test can tell which one a call expects. The two
// Speed conditions are strict: at exactly 1 neither holds and the current state stays. Attack can
// be entered from any state and is left by time alone, once its clip has played through.
const char* kController = R"({
  "parameters": { "Speed": 0, "Attack": "trigger" },
  "states": {
    "Idle": { "clip": "idle" },
    "Walk": { "clip": "walk", "speed": 2 },
    "Attack": { "clip": "attack" } },
  "transitions": [
    { "from": "Idle", "to": "Walk", "duration": 0, "when": [["Speed", ">", 1]] },
    { "from": "Walk", "to": "Idle", "duration": 0, "when": [["Speed", "<", 1]] },
    { "from": "any", "to": "Attack", "duration": 0.25, "when": [["Attack", "trigger"]] },
    { "from": "Attack", "to": "Idle", "duration": 0, "exitTime": 1 } ]
})";

// The clips must be in the asset database before fromData runs, because the loader resolves each
// state's clip name there. The database takes ownership of the controller, so the test keeps a
// plain pointer.
class AnimatorTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        slide("idle", 1, WrapMode::Loop, 0, 0);
        slide("walk", 1, WrapMode::Loop, 0, 4);
        slide("attack", 0.5f, WrapMode::Once, 9, 9);
        auto doc = ws::parseJson(kController);
        ASSERT_TRUE(doc.ok) << doc.error;
        auto c = ws::AnimatorController::fromData(doc.data, "test.json", &engine->assets());
        controller = static_cast<ws::AnimatorController*>(engine->assets().add(typeid(ws::AnimatorController), "deer", std::move(c)));
        animator = deer->addComponent<ws::Animator>();
        animator->controller = controller;
    }

    ws::AnimatorController* controller = nullptr;
    ws::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndFollowsFloatConditions) {
    // A well-formed controller loads without a single log line, so a later warning comes from the
    // test's own calls.
    ASSERT_EQ(ws::Log::lines().size(), 0u);
    engine->frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setFloat("Speed", 2);
    run(0.25);
    EXPECT_TRUE(animator->isInState("Walk"));
    // Two frames in Walk at the state's double speed: half the clip.
    EXPECT_NEAR(bodyX(), 2, 1e-5f);
    // 0.5 meets the "< 1" condition, and with a duration of 0 the change is complete within one
    // frame.
    animator->setFloat("Speed", 0.5f);
    engine->frame();
    EXPECT_TRUE(animator->isInState("Idle"));
    EXPECT_FLOAT_EQ(animator->getFloat("Speed"), 0.5f);
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndExitTimeReturns) {
    engine->frame();
    animator->setTrigger("Attack");
    // A trigger that is set reads as 1 through the float getter, and as false once a transition
    // has used it up.
    EXPECT_FLOAT_EQ(animator->getFloat("Attack"), 1);
    engine->frame();
    EXPECT_TRUE(animator->isInState("Attack"));
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_FALSE(animator->getBool("Attack"));  // consumed
    // With 0.125 s frames the attack has now run 0.375 s: past the 0.25 s fade, so Body is fully
    // at 9, but short of the clip's 0.5 s end.
    run(0.25);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(bodyX(), 9, 1e-5f);
    engine->frame();  // the once clip reaches its end; the exit-time transition follows next frame
    EXPECT_TRUE(animator->isInState("Attack"));
    engine->frame();
    EXPECT_TRUE(animator->isInState("Idle"));
    // The player knows its clips by state name, hence "Idle" and not "idle".
    EXPECT_TRUE(animator->player().isPlaying("Idle"));
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndDisabledAnimatorsHold) {
    animator->setFloat("Sped", 3);
    animator->setFloat("Sped", 4);
    EXPECT_FLOAT_EQ(animator->getFloat("Sped"), 0);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Warning, "Animator on 'Deer' has no parameter 'Sped'"), 1);
    EXPECT_FALSE(animator->play("Swim"));

    engine->frame();
    animator->setEnabled(false);
    // Parameters can be set while the animator is disabled. No transition is evaluated until it is
    // enabled again, and the stored value then takes it to Walk in the first frame.
    animator->setFloat("Speed", 2);
    run(0.5);
    EXPECT_TRUE(animator->isInState("Idle"));
    animator->setEnabled(true);
    engine->frame();
    EXPECT_TRUE(animator->isInState("Walk"));
}

struct BrokenController {
    const char* json;
    const char* error;
};

// Each text is valid JSON with one mistake in its content. The loader still returns a controller,
// logs the place as a path with indices counted from 0, and drops the faulty transition. The null
// asset database is what provokes the clip error.
TEST(AnimatorControllerData, BrokenPartsAreReportedWithTheirPlaceAndSkipped) {
    const BrokenController cases[] = {
        {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "Swim", "when": [["X", "trigger"]]}]})",
         "c.json: at /transitions/0/to: no state 'Swim'"},
        {R"({"parameters": {"X": 1}, "states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": [["X", "trigger"]]}]})",
         "c.json: at /transitions/0/when/0: 'X' is not a trigger"},
        {R"({"parameters": {"X": 1}, "states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": [["X", ">"]]}]})",
         "c.json: at /transitions/0/when/0: expected a number after '>'"},
        {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A"}]})",
         "c.json: at /transitions/0: a transition needs a condition or an exit time"},
        {R"({"parameters": {"X": "maybe"}, "states": {"A": {}}})", "c.json: at /parameters/X: expected a number, true, false or \"trigger\""},
        {R"({"states": {"A": {"clip": "nowhere"}}})", "c.json: at /states/A/clip: no asset database to load clip 'nowhere'"},
        {R"({"states": {}, "defaultState": "B"})", "c.json: at /: no states"},
    };
    for (const BrokenController& c : cases) {
        SCOPED_TRACE(c.json);
        ws::Log::clear();
        auto doc = ws::parseJson(c.json);
        ASSERT_TRUE(doc.ok);
        auto controller = ws::AnimatorController::fromData(doc.data, "c.json", nullptr);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, c.error), 1);
        EXPECT_TRUE(controller->transitions.empty());
    }
}

}  // namespace
