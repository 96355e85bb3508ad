// The look controller (kick, sway and breath, yaw and pitch limits, slow motion, move input) and the
// gun handler's selection.
#include <cmath>

#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSInputController.h"
#include "game/weapon/WeaponFixture.h"

namespace weapon_test {
namespace {

TEST_F(WeaponTest, AKickLiftsTheViewAndFadesByATwentiethAFrame) {
    engine->frame();
    look->Stun(10);
    EXPECT_FLOAT_EQ(look->stunY, 10);
    engine->frames(14);
    // The fade counts frames, not seconds: fourteen frames multiply the kick by 0.95 fourteen
    // times.
    EXPECT_NEAR(look->stunY, 10 * std::pow(0.95f, 14.0f), 1e-4);  // about 4.9
    // The kick turns the pivot up (the view's forward gains height).
    EXPECT_GT(look->transform().forward().y, 0.05f);
}

TEST_F(WeaponTest, HoldingBreathFadesTheSwayByATenthOfTheGap) {
    engine->frame();
    look->Holdbreath(0);
    engine->frame();
    EXPECT_NEAR(look->breathHolderVal, 0.9f, 1e-6);
    engine->frame();
    EXPECT_NEAR(look->breathHolderVal, 0.81f, 1e-6);
    look->Holdbreath(1);
    engine->frame();
    // Each frame closes a tenth of the gap to the target: 1 to 0.9 to 0.81 towards 0, then 0.81 +
    // 0.19 / 10 = 0.829 on the way back to 1.
    EXPECT_NEAR(look->breathHolderVal, 0.829f, 1e-6);
    // Sway only runs while zoomed.
    EXPECT_EQ(look->noisedeltaX, 0);
    gun->ZoomToggle();
    engine->frames(30);
    EXPECT_NE(look->noisedeltaX, 0);
}

TEST_F(WeaponTest, YawWrapsAtAFullTurnAndPitchStopsAtSixty) {
    engine->frame();
    look->rotationX = 359;
    // At a third of the gap per frame, the rate SlowMotionSlowsTheLook checks, 359 moves 6 / 3 = 2
    // degrees to 361. That passes the full turn, and both the angle and its target restart at 0.
    look->rotationXtemp = 365;
    engine->frame();
    EXPECT_EQ(look->rotationX, 0);
    EXPECT_EQ(look->rotationXtemp, 0);
    look->mouseDirection = {0, 10};  // 150 degrees a frame upward
    engine->frames(5);
    EXPECT_FLOAT_EQ(look->rotationYtemp, 60);
    EXPECT_LE(look->rotationY, 60);
    // One unit is 15 degrees, so the target drops from 60 to 45 in this frame. Had the five upward
    // frames piled up unclamped to 750, the view would seem stuck at the limit until that was
    // unwound.
    look->mouseDirection = {0, -1};
    engine->frame();
    EXPECT_FLOAT_EQ(look->rotationYtemp, 45);  // no hidden target above the limit
}

TEST_F(WeaponTest, SlowMotionSlowsTheLook) {
    engine->frame();
    ws::Time::setTimeScale(0.01f);
    look->rotationXtemp = 90;
    engine->frame();
    // A third of the 90 degree gap is 30, and the time scale of 0.01 leaves 0.3 degrees for the
    // frame.
    EXPECT_NEAR(look->rotationX, 90.0f / 3 * 0.01f, 1e-4);
}

TEST_F(WeaponTest, MoveInputIsCappedAtOneAndSlowedBelow) {
    engine->frame();
    auto* motor = engine->find("Player")->getComponent<wildscope::CharacterMotor>();
    struct Case {
        ws::Vec3 in;
        float length;
    };
    // Lengths above one are cut to one (1.41 and 2 here), shorter ones are squared (0.5 gives
    // 0.25), and a zero vector must stay zero instead of being normalized.
    const Case cases[] = {{{1, 0, 1}, 1}, {{0.5f, 0, 0}, 0.25f}, {{0, 0, 0}, 0}, {{0, 0, -2}, 1}};
    for (const Case& c : cases) {
        look->Move(c.in);
        EXPECT_NEAR(motor->inputMoveDirection.length(), c.length, 1e-5);
        // The controller keeps the raw input; only what reaches the motor is shaped.
        EXPECT_EQ(look->direction, c.in);
    }
}

TEST_F(WeaponTest, QCyclesTheGunsButNotDuringAFollowShot) {
    engine->frames(2);
    EXPECT_EQ(handler->CurrentGun.getOrNull(), guns[0]);
    EXPECT_TRUE(guns[0]->Active);
    EXPECT_FALSE(guns[1]->object().activeSelf());
    // Three steps from gun 0 end at gun 0 again, which covers the wrap after the last one.
    const int order[] = {1, 2, 0};
    for (int want : order) {
        handler->SwitchGun();
        EXPECT_EQ(handler->GunIndex, want);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(guns[i]->Active, i == want);
    }
    // A disabled main camera is the sign of a follow shot, and the switch is then refused.
    camera->setEnabled(false);
    handler->SwitchGun();
    EXPECT_EQ(handler->GunIndex, 0);
    camera->setEnabled(true);
    // Out of range: every gun is deselected, the current one stays named.
    handler->SwitchGun(7);
    EXPECT_EQ(handler->GunIndex, 0);
    EXPECT_FALSE(guns[0]->Active);
}

TEST_F(WeaponTest, TheHandlerStartsWithTheShownRifleAndSetsTheSlider) {
    // The level hid rifle 0's holder; rifle 1 is the one shown.
    engine->find("Player/Head/Cam/G0", true)->setActive(false);
    // The starting gun is settled in this first frame, so the rifle has to be hidden before it.
    engine->frame();
    EXPECT_EQ(handler->GunIndex, 1);
    EXPECT_EQ(engine->find("Canvas/mainSlider")->getComponent<ws::Slider>()->maxValue, 2);
    EXPECT_FLOAT_EQ(guns[1]->fovTemp, camera->fieldOfView);
}

TEST_F(WeaponTest, TheKeysDriveTheGunAndTheCursorIsHeldOnlyWhilePlaying) {
    engine->find("Player")->getComponent<wildscope::FPSInputController>()->setEnabled(true);
    engine->frames(15);
    ws::InputState& in = ws::Input::state();
    // The key is down for one frame and up for the next, so a second press of the same key counts
    // as a new one.
    auto press = [&](const char* key) {
        in.setKey(key, true);
        engine->frame();
        in.setKey(key, false);
        engine->frame();
    };
    EXPECT_TRUE(in.cursorLocked());
    press("z");
    press("v");
    press("v");
    EXPECT_EQ(gun->Offset, (ws::Vec2{2, -1}));
    press("r");
    // Two frames after the key the 1 s reload clip is still running, and the clip reads empty
    // meanwhile.
    EXPECT_EQ(gun->Clip, 0);
    press("q");
    EXPECT_EQ(handler->GunIndex, 1);
    in.setKey("left shift", true);
    engine->frame();
    EXPECT_EQ(look->breathHolderValtarget, 0);
    in.setKey("left shift", false);
    engine->frame();
    EXPECT_EQ(look->breathHolderValtarget, 1);
    ws::Time::setTimeScale(0);  // the pause
    engine->frame();
    EXPECT_FALSE(in.cursorLocked());
    // The scale returns to 1 first, so that GameStarted alone accounts for the free cursor below.
    ws::Time::setTimeScale(1);
    wildscope::GlobalScripts::GameStarted = false;  // the briefing
    engine->frame();
    EXPECT_FALSE(in.cursorLocked());
}

}  // namespace
}  // namespace weapon_test
