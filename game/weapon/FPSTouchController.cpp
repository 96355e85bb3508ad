/*
 * Feeds the look controller and the gun handler from touch areas, in the same shape of input as
 * the mouse and keyboard produce. Areas are laid out once at start, polled each frame for drags,
 * presses and releases, and drawn in the GUI pass.
 */
#include "game/weapon/FPSTouchController.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/GunHanddle.h"

namespace wildscope {

void FPSTouchController::onCreate() {
    // Disabled at creation where touch is not supported, leaving the input to the mouse and
    // keyboard.
    if (!ws::Input::touchSupported()) setEnabled(false);
}

void FPSTouchController::onStart() {
    ws::Time::setTargetFrameRate(1000);
    if (!controller) controller = ws::Ref<FPSController>(object().getComponentInChildren<FPSController>());
    if (!gunHandle) gunHandle = ws::Ref<GunHanddle>(object().getComponent<GunHanddle>());
    // The areas were read from the scene after they were built: lay them out for this screen.
    for (TouchScreenVal* a : {&Move, &Aim, &Fire, &Zoom, &Jump}) a->Initial();
}

void FPSTouchController::onFrame() {
    if (!controller) return;
    FPSController& c = *controller;
    const ws::Vec2 d = Aim.OnDragDirection(true);
    // The vertical drag is negated before scaling: at 0.05, a drag of (10, 4) becomes a look input
    // of (0.5, -0.2).
    c.mouseDirection = ws::Vec2{d.x, -d.y} * TouchAimSensitivity;
    const ws::Vec2 m = Move.OnTouchDirection(false);
    // The pad's second axis becomes forward; the look controller caps the length at 1.
    c.Move(ws::Vec3{m.x, 0, m.y});
    if (c.motor) c.motor->inputJump = ws::Input::getButton("Jump");
    if (!gunHandle) return;
    // Fire answers to a press, while zoom waits for the release so that one touch makes one zoom
    // step.
    if (Fire.OnTouchPress()) gunHandle->Shoot();
    if (Zoom.OnTouchRelease()) gunHandle->ZoomToggle();
}

void FPSTouchController::onDrawGui() {
    Move.Draw();
    Aim.Draw();
    Fire.Draw();
    Zoom.Draw();
}

void FPSTouchController::reflect(ws::TypeBuilder<FPSTouchController>& t) {
    using T = FPSTouchController;
    t.field("controller", &T::controller)
        .field("gunHandle", &T::gunHandle)
        .field("Move", &T::Move)
        .field("Aim", &T::Aim)
        .field("Fire", &T::Fire)
        .field("Zoom", &T::Zoom)
        .field("Jump", &T::Jump)
        .field("TouchAimSensitivity", &T::TouchAimSensitivity);
}

}  // namespace wildscope
