/*
 * Switches between two modes with the rotate flag. While it is true, onFrame turns the gun at a
 * steady rate and onLateFrame adds the drag that onFrame has read. While it is false, the gun
 * rests and onLateFrame moves the camera towards two marker objects, targetPos and targetLook,
 * which closeUp places. The part buttons call closeUp, and Back restores the first mode.
 */
#include "game/weapon/CameraLookSc.h"

#include <cmath>

#include "engine/animation/Tween.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Vec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace wildscope {

void CameraLookSc::onStart() {
    rotate = true;
    speed = 1;
}

void CameraLookSc::onFrame() {
    // The touch-input package's "Mouse X" is a drag; a bare mouse moving over the shop is not one.
    const bool dragging = ws::Input::getMouseButton(0) || ws::Input::touchCount() > 0;
    // Truncation drops small drags: 0.9 and -0.9 both give 0 and keep the current direction, while
    // 1.7 gives 1.
    horizontalValue = dragging ? int(std::trunc(ws::Input::getAxis("Mouse X"))) : 0;
    if (horizontalValue > 0) speed = 1;
    if (horizontalValue < 0) speed = -1;
    if (rotate && gun) gun->transform().rotate(ws::Vec3{0, -1, 0} * (speed * 10 * ws::Time::deltaTime()));
}

void CameraLookSc::onLateFrame() {
    if (rotate) {
        // Adds to the turn made in onFrame: with a drag of 3 and a deltaTime of 0.02, 0.2 there
        // and 0.6 here make 0.8.
        if (gun) gun->transform().rotate(ws::Vec3{0, -1, 0} * (float(horizontalValue) * 10 * ws::Time::deltaTime()));
        return;
    }
    // Covers a share of the remaining distance, 4% at a deltaTime of 0.02, so the camera slows as
    // it nears the marker.
    if (targetPos) transform().setPosition(ws::lerp(transform().position(), targetPos->transform().position(), 2 * ws::Time::deltaTime()));
    if (targetLook) ws::Tween::lookTo(object(), targetLook->transform().position(), 2);
}

void CameraLookSc::closeUp(const ws::Ref<ws::SceneObject>& at, const ws::Ref<ws::SceneObject>& look) {
    rotate = false;
    // Moves the marker, not the camera; a missing part object leaves the marker where it was.
    if (targetPos && at) targetPos->transform().setPosition(at->transform().position());
    if (targetLook && look) targetLook->transform().setPosition(look->transform().position());
}

void CameraLookSc::ButtFun() { closeUp(backBut, backbuLook); }
void CameraLookSc::bodyFun() { closeUp(body, bodyLook); }
void CameraLookSc::MagFun() { closeUp(mag, magLook); }
void CameraLookSc::scopeFun() { closeUp(scope, scopeLook); }
void CameraLookSc::MuzzleFun() { closeUp(muzzle, muzzleLook); }

void CameraLookSc::Back() {
    // Without this, onLateFrame would go on pulling the camera to targetPos against the tweens
    // below.
    rotate = true;
    ws::Tween::moveTo(object(), ws::Vec3{0, 0, -2}, 2);
    ws::Tween::rotateTo(object(), ws::Vec3{0, 0, 0}, 2);
}

void CameraLookSc::reflect(ws::TypeBuilder<CameraLookSc>& t) {
    using C = CameraLookSc;
    t.field("backBut", &C::backBut)
        .field("mag", &C::mag)
        .field("scope", &C::scope)
        .field("body", &C::body)
        .field("muzzle", &C::muzzle)
        .field("backbuLook", &C::backbuLook)
        .field("magLook", &C::magLook)
        .field("scopeLook", &C::scopeLook)
        .field("bodyLook", &C::bodyLook)
        .field("muzzleLook", &C::muzzleLook)
        .field("targetPos", &C::targetPos)
        .field("targetLook", &C::targetLook)
        .field("rotate", &C::rotate)
        .field("horizontalValue", &C::horizontalValue)
        .field("gun", &C::gun)
        .field("speed", &C::speed)
        .method("ButtFun", &C::ButtFun)
        .method("bodyFun", &C::bodyFun)
        .method("MagFun", &C::MagFun)
        .method("scopeFun", &C::scopeFun)
        .method("MuzzleFun", &C::MuzzleFun)
        .method("Back", &C::Back);
}

}  // namespace wildscope
