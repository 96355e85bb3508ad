// The gun's fire, bolt, cool-down and reload cycle, its zoom, and how it leaves the time scale to
// the rest of the game.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "game/actioncam/bulletDetector.h"
#include "game/weapon/WeaponFixture.h"

namespace weapon_test {
namespace {

using wildscope::Gun;

// Holds the fire input for `frames` frames (as the input layer does, before the frame's work).
void hold(ws::Engine& e, Gun& g, int frames) {
    for (int i = 0; i < frames; ++i) {
        g.Shoot();
        e.frame();
    }
}

TEST_F(WeaponTest, BoltActionFiresOnceCoolsDownWorksTheBoltAndFiresAgain) {
    engine->frames(15);  // past the first fire-rate gate
    gun->Shoot();
    EXPECT_EQ(gun->gunState, Gun::Cooldown);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->Clip, 30);
    EXPECT_FLOAT_EQ(look->stunY, 10);  // the kick, before the look decays it
    // Held through the cool-down: 0.8 s of scaled time, no second shot.
    int cooling = 0;
    while (gun->gunState == Gun::Cooldown && cooling < 200) {
        gun->Shoot();
        engine->frame();
        ++cooling;
    }
    EXPECT_NEAR(cooling, 48, 1);
    engine->frame();
    // The bolt takes the next cartridge and runs until its clip passes 0.9 of its second.
    EXPECT_EQ(gun->gunState, Gun::Bolting);
    EXPECT_EQ(gun->Clip, 29);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_NEAR(framesIn(Gun::Bolting), 54, 2);
    EXPECT_EQ(gun->AmmoIn, 1);
    gun->Shoot();
    EXPECT_EQ(gun->gunState, Gun::Cooldown);
    EXPECT_EQ(gun->AmmoIn, 0);
}

TEST_F(WeaponTest, TheLastCartridgeOfABoltActionSendsItStraightToTheReload) {
    gun->Clip = 1;
    engine->frames(15);  // past the first fire-rate gate
    gun->Shoot();
    EXPECT_EQ(gun->Clip, 1);
    EXPECT_EQ(gun->gunState, Gun::Cooldown);
    framesIn(Gun::Cooldown);
    engine->frame();
    EXPECT_EQ(gun->Clip, 0);  // the bolt took it
    framesIn(Gun::Bolting);
    engine->frames(13);
    gun->Shoot();
    EXPECT_EQ(gun->gunState, Gun::ReloadWanted);
}

TEST_F(WeaponTest, AFiniteReserveRunsDryAndTheGunFallsSilent) {
    gun->InfinityAmmo = false;
    gun->AmmoPack = 12;
    engine->frames(15);  // past the first fire-rate gate
    gun->Reload();
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->Clip, 0);
    EXPECT_EQ(gun->gunState, Gun::ReloadWanted);
    engine->frame();
    EXPECT_EQ(gun->gunState, Gun::Reloading);
    framesIn(Gun::Reloading);
    EXPECT_EQ(gun->Clip, 12);
    EXPECT_EQ(gun->AmmoPack, 0);
    framesIn(Gun::Ready);
    framesIn(Gun::Bolting);
    gun->Reload();
    // No reserve: the gun flips between ready and reload-wanted and never fires again.
    for (int i = 0; i < 30; ++i) {
        gun->Shoot();
        engine->frame();
        EXPECT_NE(gun->gunState, Gun::Reloading);
        EXPECT_EQ(gun->AmmoIn, 0);
    }
    EXPECT_EQ(gun->Clip, 0);
}

TEST_F(WeaponTest, ReloadOnlyStartsFromReadyAndDiscardsTheMagazine) {
    engine->frames(15);  // past the first fire-rate gate
    gun->Shoot();
    framesIn(Gun::Cooldown);
    engine->frame();
    ASSERT_EQ(gun->gunState, Gun::Bolting);
    gun->Reload();
    EXPECT_EQ(gun->gunState, Gun::Bolting);
    EXPECT_EQ(gun->Clip, 29);
    framesIn(Gun::Bolting);
    gun->Reload();
    EXPECT_EQ(gun->Clip, 0);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->gunState, Gun::ReloadWanted);
}

TEST_F(WeaponTest, SemiAutomaticFireRateIsStrict) {
    gun->SemiAuto = true;
    engine->frames(15);  // past the first fire-rate gate
    hold(*engine, *gun, 60);
    // 0.2 s is twelve frames; only the thirteenth is strictly later: shots at 0, 13, 26, 39, 52.
    EXPECT_EQ(gun->Clip, 25);
    EXPECT_EQ(gun->AmmoIn, 1);
}

TEST_F(WeaponTest, SemiAutomaticEmptiesThirtyAndReloadsWithoutTheBolt) {
    gun->SemiAuto = true;
    gun->FireRate = 0.01f;
    engine->frames(15);  // past the first fire-rate gate
    bool bolted = false;
    int shots = 0;
    while (gun->Clip > 0 && shots < 40) {
        gun->Shoot();
        ++shots;
        engine->frame();
    }
    // The thirtieth shot took the last cartridge into the chamber and sent the gun to the reload.
    EXPECT_EQ(shots, 30);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->gunState, Gun::Reloading);
    for (int i = 0; i < 120; ++i) {
        engine->frame();
        bolted |= gun->gunState == Gun::Bolting;
    }
    EXPECT_FALSE(bolted);
    EXPECT_EQ(gun->Clip, 30);
    gun->Shoot();
    EXPECT_EQ(gun->Clip, 29);
}

TEST_F(WeaponTest, WithoutSpreadTheBulletFliesAlongTheViewPlusTheTrim) {
    gun->Offset = {3, -2};
    engine->frames(15);  // past the first fire-rate gate
    gun->Shoot();
    ASSERT_TRUE(gun->bullet);
    const ws::Vec3 want = (camera->transform().forward() + ws::Vec3{0.003f, -0.002f, 0}).normalized();
    const ws::Vec3 got = gun->bullet->transform().forward();
    EXPECT_NEAR(got.x, want.x, 1e-5);
    EXPECT_NEAR(got.y, want.y, 1e-5);
    EXPECT_NEAR(got.z, want.z, 1e-5);
    EXPECT_EQ(gun->bullet->transform().position(), camera->transform().position());
}

TEST_F(WeaponTest, StartUpLowersAFullChamberAndPitchFollowsTimeDownToHalf) {
    gun->AmmoIn = 5;
    engine->frames(15);  // past the first fire-rate gate
    EXPECT_EQ(gun->AmmoIn, 1);
    ASSERT_TRUE(gun->audiosource);
    ws::Time::setTimeScale(0.8f);
    engine->frame();
    EXPECT_FLOAT_EQ(gun->audiosource->pitch, 0.8f);
    ws::Time::setTimeScale(0.01f);
    engine->frame();
    EXPECT_FLOAT_EQ(gun->audiosource->pitch, 0.5f);
}

TEST_F(WeaponTest, ZoomStepsTheirList) {
    engine->frames(15);  // past the first fire-rate gate
    struct Step {
        void (*act)(Gun&);
        bool zooming;
        int index;
    };
    const Step toggles[] = {
        {[](Gun& g) { g.ZoomToggle(); }, true, 1},
        {[](Gun& g) { g.ZoomToggle(); }, true, 2},
        {[](Gun& g) { g.ZoomToggle(); }, false, 0},   // 60 is never used by the toggle
        {[](Gun& g) { g.ZoomDelta(-1); }, false, 0},  // nothing below 0
        {[](Gun& g) { g.Zoom(); }, true, 0},
        {[](Gun& g) { g.ZoomDelta(1); }, true, 1},
        {[](Gun& g) { g.ZoomDelta(1); }, true, 2},
        {[](Gun& g) { g.ZoomDelta(1); }, true, 2},    // nothing past the last
        {[](Gun& g) { g.Zoom(); }, false, 2},
    };
    for (const Step& s : toggles) {
        s.act(*gun);
        EXPECT_EQ(gun->Zooming, s.zooming);
        EXPECT_EQ(gun->IndexZoom, s.index);
    }
    gun->ZoomFOVLists = {40};
    gun->IndexZoom = 0;
    gun->ZoomToggle();
    EXPECT_FALSE(gun->Zooming);  // a one-step list never zooms by the toggle
    gun->Zoom();
    EXPECT_TRUE(gun->Zooming);
    guns[1]->ZoomDelta(1);  // not the selected gun
    EXPECT_EQ(guns[1]->IndexZoom, 0);
}

TEST_F(WeaponTest, TheSliderPicksTheStepAndSwapsTheOverlays) {
    engine->frames(15);  // past the first fire-rate gate
    auto* slider = engine->find("Canvas/mainSlider")->getComponent<ws::Slider>();
    slider->wholeNumbers = false;
    slider->setValue(1.7f);
    EXPECT_EQ(gun->IndexZoom, 1);
    EXPECT_TRUE(gun->Zooming);
    EXPECT_TRUE(image("Canvas/crossHairOwnUse")->object().activeSelf());
    EXPECT_FALSE(image("Canvas/simpleAim")->object().activeSelf());
    slider->setValue(0);
    EXPECT_FALSE(gun->Zooming);
    EXPECT_TRUE(image("Canvas/simpleAim")->object().activeSelf());
    EXPECT_FALSE(image("Canvas/crossHairOwnUse")->object().activeSelf());
}

TEST_F(WeaponTest, TheFieldOfViewClosesATenthOfTheGapEachFrame) {
    gun->ZoomFOVLists = {60, 10};
    engine->frames(15);  // past the first fire-rate gate
    gun->ZoomToggle();
    int frames = 0;
    while (camera->fieldOfView > 15 && frames < 100) {
        engine->frame();
        ++frames;
    }
    EXPECT_EQ(frames, 22);
    EXPECT_NEAR(gun->MouseSensitiveZoom, 0.16f, 1e-6);
}

TEST_F(WeaponTest, AReloadDropsTheScope) {
    engine->frames(15);  // past the first fire-rate gate
    gun->ZoomToggle();
    engine->frame();
    gun->Reload();
    engine->frame();
    EXPECT_FALSE(gun->Zooming);
    engine->frame();
    EXPECT_EQ(engine->find("Canvas/mainSlider")->getComponent<ws::Slider>()->value(), 0);
}

// The first per-frame step hands the time scale back to 1 once the gun's own bullet is gone, and
// only then: the freezes of the briefing, the pause and the outcome panels are not the gun's.
TEST_F(WeaponTest, TheGunReleasesOnlyItsOwnShotsSlowMotion) {
    engine->frames(15);  // past the first fire-rate gate
    // The briefing's freeze, with no shot fired.
    ws::Time::setTimeScale(0.0000001f);
    engine->frames(30);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.0000001f);
    ws::Time::setTimeScale(1);

    // A shot whose slow motion is on while its bullet flies: kept, then released when it is gone.
    gun->Shoot();
    ASSERT_TRUE(gun->bullet);
    time->DoSlowotion(0.01f, 300);
    engine->frames(5);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.01f);
    ws::destroy(gun->bullet.getOrNull());
    engine->frames(2);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(ws::Time::fixedDeltaTime(), wildscope::TimeManager::kBaseFixedStep);

    // The pause after that shot is left alone.
    ws::Time::setTimeScale(0);
    engine->frames(30);
    EXPECT_EQ(ws::Time::timeScale(), 0);
    ws::Time::setTimeScale(1);

    // The bullet's own clean-up sets the scale to 1 directly; the physics step still follows.
    engine->frames(60);
    gun->Reload();
    framesIn(Gun::ReloadWanted);
    framesIn(Gun::Reloading);
    framesIn(Gun::Ready);
    framesIn(Gun::Bolting);
    gun->Shoot();
    ASSERT_TRUE(gun->bullet);
    time->DoSlowotion(0.1f, 300);
    ws::Time::setTimeScale(1);
    ws::destroy(gun->bullet.getOrNull());
    engine->frames(2);
    EXPECT_FLOAT_EQ(ws::Time::fixedDeltaTime(), wildscope::TimeManager::kBaseFixedStep);

    // An outcome panel's freeze after the release stays.
    ws::Time::setTimeScale(0);
    engine->frames(10);
    EXPECT_EQ(ws::Time::timeScale(), 0);
}

TEST_F(WeaponTest, ALockedShotHandsTheViewToTheFollowCameraUntilTheLockIsCancelled) {
    auto* followCam = engine->find("Player/Head/Cam/FollowCam")->getComponent<ws::Camera>();
    auto* gunCam = engine->find("Player/Head/Cam/GunCam")->getComponent<ws::Camera>();
    engine->frames(15);  // past the first fire-rate gate
    image("Canvas/simpleAim")->color = ws::Color{0, 1, 0, 1};
    gun->Shoot();
    EXPECT_TRUE(wildscope::follow::followChk);
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(gunCam->enabled());
    EXPECT_TRUE(followCam->enabled());
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.01f);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "Bullet Instantiated here"), 1);
    engine->frames(3);
    EXPECT_FALSE(camera->enabled());
    // The detection phases cancel the follow: the first-person view is back at once, while the
    // slow motion lasts as long as the bullet.
    wildscope::follow::followChk = false;
    engine->frame();
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(gunCam->enabled());
    EXPECT_FALSE(followCam->enabled());
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.01f);
    ws::destroy(gun->bullet.getOrNull());
    engine->frames(2);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 1);
}

TEST_F(WeaponTest, ACloseShotLandingBeforeTheFollowStepsEndLeavesNoSlowMotionBehind) {
    // The scene's slow-motion switch, which the follow steps slow the game through.
    auto* detector = engine->createObject("Detector")->addComponent<wildscope::bulletDetector>();
    detector->setEnabled(false);
    detector->time = ws::Ref<wildscope::TimeManager>(time);
    wildscope::bulletDetector::instance = ws::Ref<wildscope::bulletDetector>(detector);
    engine->frames(15);  // past the first fire-rate gate
    image("Canvas/simpleAim")->color = ws::Color{0, 1, 0, 1};
    gun->Shoot();
    ASSERT_TRUE(gun->bullet);
    // It lands at once, before the steps that slow the game further have run.
    engine->frame();
    ws::destroy(gun->bullet.getOrNull());
    engine->frames(600);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(ws::Time::fixedDeltaTime(), wildscope::TimeManager::kBaseFixedStep);
    wildscope::bulletDetector::instance = {};
}

TEST_F(WeaponTest, AnUnlockedShotLeavesTheCamerasAndTheTimeScale) {
    engine->frames(15);  // past the first fire-rate gate
    gun->Shoot();
    EXPECT_FALSE(wildscope::follow::followChk);
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(ws::Time::timeScale(), 1);
    EXPECT_TRUE(gun->isInvoking("bulletOn"));
}

}  // namespace
}  // namespace weapon_test
