/*
 * Checks the action camera from the outside: which preset it picks, how it takes the view from the
 * player and hands it back, how it bends the time scale, how it moves, and one complete followed
 * shot. The fixture builds a world with a player camera, a disabled spare camera and three
 * recording presets; a test then calls the camera and steps the engine frame by frame. The time
 * scale and the key states are global, so later steps in a test build on what earlier ones left
 * there.
 */
#include "game/actioncam/AS_ActionCamera.h"

#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "game/actioncam/AP_BulletFollowPreset.h"
#include "game/actioncam/HowTo.h"
#include "game/actioncam/bulletDetector.h"
#include "tests/game/actioncam/ActionCamFixture.h"

namespace actioncam_test {
namespace {

using wildscope::AS_ActionCamera;

class ActionCameraTest : public ActionCamTest {
protected:
    // The base set-up runs first because the helpers used here need the engine it prepares. The
    // closing frame lets the new components start before a test calls them.
    void SetUp() override {
        ActionCamTest::SetUp();
        for (int i = 0; i < 3; ++i) presets.push_back(make("Preset_" + std::to_string(i))->addComponent<MomentPreset>());
        playerCam = make("PlayerCamera")->addComponent<ws::Camera>();
        playerCam->object().addComponent<ws::AudioListener>();
        spareCam = make("SpareCamera")->addComponent<ws::Camera>();
        spareCam->setEnabled(false);
        cam = actionCamera({presets.begin(), presets.end()});
        cam->HaveAnotherTimeSytem = true;
        engine->frames(1);
    }
    std::vector<wildscope::AS_ActionPreset*> presets;
    ws::Camera* playerCam = nullptr;
    ws::Camera* spareCam = nullptr;
    AS_ActionCamera* cam = nullptr;
};

TEST_F(ActionCameraTest, PresetChoiceByIndexOrAtRandom) {
    struct Case {
        bool random;
        int index;
        int always;  // -1: any
    };
    // With three presets the usable indices are 0 to 2. Both -1 and 3 fall outside and give a
    // random choice instead of a failure, and RandomIndex overrules even the valid index 1.
    for (const Case& c : {Case{false, 1, 1}, Case{false, 2, 2}, Case{false, -1, -1}, Case{false, 3, -1}, Case{true, 1, -1}}) {
        cam->RandomIndex = c.random;
        cam->PresetIndex = c.index;
        std::set<wildscope::AS_ActionPreset*> seen;
        // Sixty draws make a chance failure negligible: with an even choice, missing one of three
        // presets has a probability of about 3 x (2/3)^60, below one in a billion.
        for (int i = 0; i < 60; ++i) seen.insert(cam->GetPresets());
        if (c.always >= 0) EXPECT_EQ(seen, std::set<wildscope::AS_ActionPreset*>{presets[size_t(c.always)]}) << c.index;
        else EXPECT_EQ(seen.size(), 3u) << "random at index " << c.index;
    }
    // With no presets the result is null, so a caller has to check it before use.
    cam->ActionPresets.clear();
    EXPECT_EQ(cam->GetPresets(), nullptr);
}

TEST_F(ActionCameraTest, ActionTakesTheViewAndGivesItBackAsItWas) {
    cam->ActionBullet(0.5f);
    EXPECT_TRUE(cam->InAction);
    EXPECT_TRUE(cam->MainCamera->enabled());
    EXPECT_FALSE(playerCam->enabled());
    EXPECT_FALSE(playerCam->object().getComponent<ws::AudioListener>()->enabled());
    // Something switching a camera on meanwhile is switched off again; a second take-over saves nothing.
    spareCam->setEnabled(true);
    cam->setTarget();
    engine->frames(1);
    EXPECT_FALSE(spareCam->enabled());
    seconds(0.6);  // the real-time budget runs out
    EXPECT_FALSE(cam->InAction);
    EXPECT_TRUE(playerCam->enabled());
    EXPECT_TRUE(playerCam->object().getComponent<ws::AudioListener>()->enabled());
    // The spare camera was off when the action began and on at the second setTarget. Ending off
    // shows that the first saved state is the one restored; saving again would also have recorded
    // the player's camera as off.
    EXPECT_FALSE(spareCam->enabled());
    EXPECT_FALSE(cam->MainCamera->enabled());
    EXPECT_EQ(cam->LengthMult, 1);
}

TEST_F(ActionCameraTest, ViewComesBackWhenCamerasCameAndWentDuringTheAction) {
    cam->ActionBullet(0.5f);
    // Two cameras appear (effects with their own) and the spare one goes.
    ws::Camera* newcomer = make("Newcomer")->addComponent<ws::Camera>();
    make("Newcomer2")->addComponent<ws::Camera>();
    // The spare camera existed at the take-over, so giving the view back has to get past a camera
    // that is gone and still reach the player's.
    ws::destroy(&spareCam->object());
    engine->frames(1);
    seconds(0.6);
    EXPECT_FALSE(cam->InAction);
    EXPECT_TRUE(playerCam->enabled()) << "the player's view is back";
    EXPECT_TRUE(playerCam->object().getComponent<ws::AudioListener>()->enabled());
    EXPECT_FALSE(cam->MainCamera->enabled()) << "the action camera no longer draws over the view";
    EXPECT_TRUE(newcomer->enabled()) << "not one the action took over, it is left as it is";
}

TEST_F(ActionCameraTest, SlowMotionEasesHalfTheGapEachFrameThenBackToOne) {
    cam->Slowmotion(0.015f, 0.2f);
    // Each frame moves the scale halfway to 0.015: (1 + 0.015) / 2 = 0.5075, then (0.5075 + 0.015)
    // / 2 = 0.26125, then 0.138125. The fixed step shrinks in proportion, so the first frame gives
    // 0.02 x 0.5075 = 0.01015.
    const float expected[] = {0.5075f, 0.26125f, 0.138125f};
    for (float e : expected) {
        engine->frames(1);
        EXPECT_NEAR(ws::Time::timeScale(), e, 1e-5f);
        EXPECT_NEAR(ws::Time::fixedDeltaTime(), 0.02f * e, 1e-6f) << "physics keeps its steps per game second";
    }
    seconds(0.3);
    EXPECT_FALSE(cam->slowMotionRunning());
    EXPECT_EQ(cam->timeScaleTarget(), 1);
    EXPECT_EQ(ws::Time::timeScale(), 1) << "nobody else took the time over: back to full speed";
    EXPECT_EQ(ws::Time::fixedDeltaTime(), 0.02f);

    // Another owner that sets the time scale every frame keeps it once the slow motion ends.
    cam->Slowmotion(0.2f, 0.1f);
    // The scale is written before each frame to play the part of the other owner. The limit of 60
    // frames keeps the test from hanging if the slow motion never ends.
    for (int i = 0; i < 60 && cam->slowMotionRunning(); ++i) {
        ws::Time::setTimeScale(0.3f);
        engine->frames(1);
    }
    EXPECT_FALSE(cam->slowMotionRunning());
    EXPECT_NE(ws::Time::timeScale(), 1);
    const float left = ws::Time::timeScale();
    seconds(0.2);
    EXPECT_EQ(ws::Time::timeScale(), left) << "after its slow motion the camera leaves the time scale alone";

    cam->SlowmotionNow(0.1f, 5);
    EXPECT_EQ(ws::Time::timeScale(), 0.1f);
    // Had this call been accepted, its 0.01 seconds would be over within the 0.1 seconds that
    // follow; the earlier 5 seconds still count.
    cam->SlowmotionOnce(0.1f, 0.01f);
    seconds(0.1);
    EXPECT_TRUE(cam->slowMotionRunning()) << "the same target does not restart the clock with a shorter length";
}

TEST_F(ActionCameraTest, DampingGlidesOrJumpsAndTheLookFollowsItsObject) {
    ws::SceneObject* deer = make("Deer");
    deer->transform().setPosition({0, 0, 50});
    cam->ObjectLookAt = deer;
    cam->Damping = 10;
    cam->SetPosition({0, 2, 0}, true);
    engine->frames(3);
    EXPECT_NEAR(ws::distance(cam->transform().position(), {0, 2, 0}), 0, 1e-4f);
    EXPECT_NEAR(ws::dot(cam->transform().forward(), (deer->transform().position() - ws::Vec3{0, 2, 0}).normalized()), 1, 1e-3f);
    cam->Damping = 0.1f;
    cam->SetPosition({0, 2, 10}, true);
    engine->frames(2);
    // Of the 10 units to travel, two frames at this low damping cover more than 0.5 but less than
    // 5. At Damping 10, three frames were enough to arrive within 0.0001.
    const float z = cam->transform().position().z;
    EXPECT_GT(z, 0.5f);
    EXPECT_LT(z, 5);
}

TEST_F(ActionCameraTest, HowToCyclesThePresetsWithF) {
    engine->addModule(std::make_unique<ws::InputModule>());
    auto* help = make("Help")->addComponent<wildscope::HowTo>();
    engine->frames(1);
    ASSERT_TRUE(help->actioncam);
    cam->PresetIndex = 0;
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        // The key is held for one frame and released for one, so each round counts as a new press.
        ws::Input::state().setKey("f", true);
        engine->frames(1);
        ws::Input::state().setKey("f", false);
        engine->frames(1);
        shown.push_back(help->presetname);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Preset 1", "Preset 2", "Random Presets", "Preset 0"}));
}

TEST_F(ActionCameraTest, FollowPresetRidesTheBulletToTheHitAndReturnsTheView) {
    auto* follow = make("FollowPreset")->addComponent<wildscope::AP_BulletFollowPreset>();
    make("Detector")->addComponent<wildscope::bulletDetector>();
    cam->ActionPresets = {follow};
    cam->RandomIndex = false;
    cam->PresetIndex = 0;
    engine->frames(1);
    target("Deer", 120);
    wildscope::AS_Bullet* b = bullet();
    // The bullet is destroyed in flight, so the loop below watches this reference, which turns
    // false then; the raw pointer must not be used after that.
    ws::Ref<wildscope::AS_Bullet> ref(b);
    b->setEnabled(true);
    engine->frames(1);
    EXPECT_TRUE(cam->InAction);
    EXPECT_TRUE(cam->MainCamera->enabled()) << "the action camera renders while the bullet flies";
    EXPECT_FALSE(playerCam->enabled());
    // One frame is enough to get here, whereas halving the gap from 1 would still leave the scale
    // near 0.5.
    EXPECT_NEAR(ws::Time::timeScale(), 0.015f, 0.01f);
    for (int i = 0; i < 2000 && ref; ++i) engine->frames(1);
    EXPECT_EQ(OrderReceiver::hits, (std::vector<std::string>{"Deer"}));
    EXPECT_TRUE(cam->HitTarget);
    seconds(0.2);
    EXPECT_TRUE(playerCam->enabled()) << "0.1 real seconds after the hit the view is back";
}

}  // namespace
}  // namespace actioncam_test
