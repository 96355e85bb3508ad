/*
 * Polls the mouse and keyboard once a frame and passes the result on as look input, a move vector,
 * motor settings and gun commands. Look and movement need only the controller; the gun commands
 * are skipped when there is no gun handler.
 */
#include "game/weapon/FPSInputController.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "game/core/GlobalScripts.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/GunHanddle.h"

namespace wildscope {

void FPSInputController::onCreate() {
    // The touch controller makes the opposite test, so just one of the two stays enabled at
    // creation.
    if (ws::Input::touchSupported()) setEnabled(false);
}

void FPSInputController::onStart() {
    ws::Time::setTargetFrameRate(1000);
    // References already set are kept; only empty ones are looked up on the rig.
    if (!controller) controller = ws::Ref<FPSController>(object().getComponentInChildren<FPSController>());
    if (!gunHandle) gunHandle = ws::Ref<GunHanddle>(object().getComponent<GunHanddle>());
}

void FPSInputController::onFrame() {
    // Aiming holds the cursor; the briefing, the pause and the outcome panels give it back.
    ws::Input::setCursorLocked(GlobalScripts::GameStarted && !GlobalScripts::timeOver && ws::Time::timeScale() > 0);
    if (!controller) return;
    FPSController& c = *controller;
    c.mouseDirection = ws::Vec2{ws::Input::getAxis("Mouse X"), ws::Input::getAxis("Mouse Y")};
    c.Move(ws::Vec3{ws::Input::getAxis("Horizontal"), 0, ws::Input::getAxis("Vertical")});
    const bool breath = ws::Input::getKey("left shift");
    if (c.motor) {
        c.motor->inputJump = ws::Input::getButton("Jump");
        // Written every frame while the key is down, since the look controller keeps easing the
        // factor back to 1.
        if (breath) c.motor->speedMultiplier = 1.4f;
    }
    // The same key also holds the breath: a target of 0 fades the scope sway out, 1 brings it
    // back.
    c.breathHolderValtarget = breath ? 0.0f : 1.0f;
    if (!gunHandle) return;
    GunHanddle& g = *gunHandle;
    // Fire is read as held and asks for a shot each frame; the gun's own timing limits the rate.
    // The other buttons act once per press.
    if (ws::Input::getButton("Fire1")) g.Shoot();
    if (ws::Input::getButtonDown("Fire2")) g.Zoom();
    const float wheel = ws::Input::getAxis("Mouse ScrollWheel");
    // Only the sign of the wheel counts, so a fast spin still moves one step per frame.
    if (wheel < 0) g.ZoomAdjust(-1);
    if (wheel > 0) g.ZoomAdjust(1);
    if (ws::Input::getKeyDown("r")) g.Reload();
    if (ws::Input::getKeyDown("q")) g.SwitchGun();
    if (ws::Input::getKeyDown("z")) g.OffsetAdjust({0, -1});
    if (ws::Input::getKeyDown("x")) g.OffsetAdjust({0, 1});
    if (ws::Input::getKeyDown("c")) g.OffsetAdjust({-1, 0});
    if (ws::Input::getKeyDown("v")) g.OffsetAdjust({1, 0});
}

// The frame step no longer runs once disabled, so the cursor has to be released here.
void FPSInputController::onDisable() { ws::Input::setCursorLocked(false); }

void FPSInputController::reflect(ws::TypeBuilder<FPSInputController>& t) {
    t.field("controller", &FPSInputController::controller).field("gunHandle", &FPSInputController::gunHandle);
}

}  // namespace wildscope
