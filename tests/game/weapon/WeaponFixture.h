// A small rig for the weapon tests: a body with the motor and the gun handler, a head with the look
// controller and the main camera, three guns with short clips (idle, a 0.2 s shot, 1 s bolt and
// reload that hold their end), the weapon overlays and slider, a disabled slow-motion switch and a
// bullet stand-in; the keyboard controls are there but off. Input, animation and UI modules are
// installed; the guns keep the defaults of the design.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/AnimationModule.h"
#include "engine/core/Data.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiModule.h"
#include "game/actioncam/follow.h"
#include "game/core/GlobalScripts.h"
#include "game/levelplay/TimeManager.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "support/GameWorld.h"

namespace weapon_test {

// Returns one bare JSON object, without a trailing comma, because SetUp splices three of them into
// the camera's child list. The references are scene paths, some to objects that come later in the
// same document, and the clip names match the files written by the WeaponTest constructor.
inline std::string gunJson(int i) {
    const std::string n = std::to_string(i);
    return R"({"name": "G)" + n + R"(", "components": [
        {"type": "Gun", "fields": {"ZoomFOVLists": [60, 30, 15], "Bullets": "BulletTemplate", "time": "TimeManager",
          "simpleAim": "Canvas/simpleAim", "crossHairOwnUse": "Canvas/crossHairOwnUse", "mainSlider": "Canvas/mainSlider",
          "followCam": "Player/Head/Cam/FollowCam", "gunCam": "Player/Head/Cam/GunCam",
          "IdlePose": "t_idle", "ShootPose": "t_shoot", "ReloadPose": "t_reload", "BoltPose": "t_bolt"}},
        {"type": "Animation", "fields": {"clip": "t_idle", "clips": ["t_idle", "t_shoot", "t_reload", "t_bolt"]}},
        {"type": "AudioSource", "fields": {"playOnAwake": false}}]})";
}

// A derived fixture adds files in its constructor and, if it overrides SetUp, calls this one
// first, as ShowroomTest does. The scene is loaded but no frame has run when a test body starts,
// so a test can still change objects before their first update.
class WeaponTest : public wstest::GameWorld {
protected:
    WeaponTest() {
        // The clips have no tracks and move nothing; only their length and wrap mode count. At
        // 1/60 s a frame the shot lasts 12 frames, the bolt and the reload 60 each.
        files["animations/t_idle.json"] = R"({"length": 1, "wrapMode": "loop", "tracks": {}})";
        files["animations/t_shoot.json"] = R"({"length": 0.2, "wrapMode": "once", "tracks": {}})";
        files["animations/t_bolt.json"] = R"({"length": 1, "wrapMode": "clampForever", "tracks": {}})";
        files["animations/t_reload.json"] = R"({"length": 1, "wrapMode": "clampForever", "tracks": {}})";
    }
    void SetUp() override {
        // The base comes first: it creates the engine the modules are added to, and it resets the
        // game statics that are set again below.
        GameWorld::SetUp();
        engine->addModule(std::make_unique<ws::InputModule>());
        engine->addModule(std::make_unique<ws::AnimationModule>());
        ui = engine->addModule(std::make_unique<ws::UiModule>());
        // Input state outlives a test, so a key or mouse button left down by an earlier one would
        // carry over.
        ws::Input::state().reset();
        // The touch tests still deliver fingers through touch() with this off.
        ws::Input::state().setTouchSupported(false);
        // A fixed seed makes random draws repeat from run to run.
        ws::Random::seed(3);
        wildscope::follow::followChk = false;
        wildscope::Gun::camDetachChk = false;
        // The tests start in the middle of play; with this false the cursor is not held, as the
        // key test shows.
        wildscope::GlobalScripts::GameStarted = true;
        wildscope::GlobalScripts::timeOver = false;
        // The order of the Guns list gives each gun its index. The slider's callback names G0
        // alone, the gun that the gun member points to.
        const std::string scene = R"({"objects": [
            {"name": "TimeManager", "components": [{"type": "TimeManager", "enabled": false}]},
            {"name": "BulletTemplate", "active": false},
            {"name": "Player", "components": [
                {"type": "CharacterMotor"}, {"type": "FPSInputController", "enabled": false},
                {"type": "GunHanddle", "fields": {"FPScamera": "Player/Head/Cam", "mainSlider": "Canvas/mainSlider",
                  "Guns": ["Player/Head/Cam/G0", "Player/Head/Cam/G1", "Player/Head/Cam/G2"]}}],
             "children": [{"name": "Head", "components": [{"type": "FPSController", "fields": {"FPSCamera": "Player/Head/Cam"}}],
               "children": [{"name": "Cam", "components": [{"type": "Camera"}], "children": [
                   {"name": "GunCam", "components": [{"type": "Camera"}]},
                   {"name": "FollowCam", "components": [{"type": "Camera", "enabled": false}]},
                   )" + gunJson(0) + "," + gunJson(1) + "," + gunJson(2) + R"(]}]}]},
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
                {"name": "simpleAim", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "crossHairOwnUse", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "mainSlider", "components": [{"type": "RectTransform"}, {"type": "Slider", "fields": {"maxValue": 2,
                  "wholeNumbers": true, "onValueChanged": [{"target": "Player/Head/Cam/G0", "component": "Gun", "method": "sliderValue"}]}}]}]}
        ]})";
        auto doc = ws::parseJson(scene);
        // A fatal failure here makes the test framework skip the test body but still run TearDown.
        // The line and column count within the joined text, guns included.
        ASSERT_TRUE(doc.ok) << doc.error << " at " << doc.line << ":" << doc.column;
        ASSERT_TRUE(engine->loadSceneFromData("Game_Play", doc.data));
        handler = engine->find("Player")->getComponent<wildscope::GunHanddle>();
        look = engine->find("Player/Head")->getComponent<wildscope::FPSController>();
        camera = engine->find("Player/Head/Cam")->getComponent<ws::Camera>();
        time = engine->find("TimeManager")->getComponent<wildscope::TimeManager>();
        // The second argument lets the search reach inactive objects too.
        for (int i = 0; i < 3; ++i) guns[i] = engine->find("Player/Head/Cam/G" + std::to_string(i), true)->getComponent<wildscope::Gun>();
        gun = guns[0];
    }
    void TearDown() override {
        // Time scale and fixed step are process-wide, and some tests end in slow motion, so both
        // are put back for the next test.
        ws::Time::setTimeScale(1);
        ws::Time::setFixedDeltaTime(wildscope::TimeManager::kBaseFixedStep);
        wildscope::follow::followChk = false;
        GameWorld::TearDown();
    }

    /// Runs frames until `gun` leaves `state`, at most `limit`; the frames it took.
    int framesIn(int state, int limit = 600) {
        // The result is 0 if the gun is already in another state. A result equal to the limit, 600
        // frames or 10 s by default, can mean that the state never ended.
        int n = 0;
        while (gun->gunState == state && n < limit) {
            engine->frame();
            ++n;
        }
        return n;
    }
    ws::Image* image(const char* path) { return engine->find(path, true)->getComponent<ws::Image>(); }

    // None of these pointers owns its object. SetUp fills them, and they dangle once
    // GameWorld::TearDown destroys the engine.
    ws::UiModule* ui = nullptr;
    wildscope::GunHanddle* handler = nullptr;
    wildscope::FPSController* look = nullptr;
    ws::Camera* camera = nullptr;
    wildscope::TimeManager* time = nullptr;
    wildscope::Gun* guns[3] = {};
    // Stays on guns[0] even after the handler switches to another gun.
    wildscope::Gun* gun = nullptr;
};

}  // namespace weapon_test
