/*
 * Keeps two pairs of look angles: the raw pair adds up input and sway, and the smoothed pair
 * chases it and turns the view. The command methods mostly store a value or hand it to the motor;
 * the frame and physics steps then apply it and let it decay. The start step has to come first,
 * because it records the rest poses that the look and the bob are built on. Camera movement
 * measured at the end of a frame is left in rotationDif for the gun's own sway.
 */
#include "game/weapon/FPSController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/core/PlayerOptions.h"
#include "game/weapon/CharacterMotor.h"

namespace wildscope {

void FPSController::onStart() {
    instance = ws::Ref<FPSController>(this);
    if (!FPSCamera) FPSCamera = ws::Ref<ws::Camera>(object().getComponentInChildren<ws::Camera>());
    if (FPSCamera) {
        // Read before any physics step moves the camera: the bob is an offset from this pose, not
        // from the current one.
        localCameraPositionTemp = FPSCamera->transform().localPosition();
        localCameraRotationTemp = FPSCamera->transform().localRotation();
    }
    // The motor sits on the rig body; the look controller may ride on a head pivot below it.
    motor = ws::Ref<CharacterMotor>(object().getComponentInParent<CharacterMotor>());
    if (auto* body = object().getComponent<ws::Rigidbody>()) body->setFreezeRotation(true);
    originalRotation = transform().localRotation();
    const PlayerOptions options = PlayerOptions::stored();
    lookScaleX = options.lookScaleX();
    lookScaleY = options.lookScaleY();
}

void FPSController::onFrame() {
    const float scale = ws::Time::timeScale();
    // The factor closes its gap to 1 by dt each frame: at 0.02 s a sprint of 1.4 drops to 1.392.
    if (motor) motor->speedMultiplier += (1 - motor->speedMultiplier) * ws::Time::deltaTime();
    // Recoil loses a twentieth per frame, so 0.2 becomes 0.19.
    stunY += (0 - stunY) / 20;

    if (Noise) {
        const float t = ws::Time::time();
        const int r1 = ws::Random::range(-10, 10);
        // Sway creeps 1% of the way towards a fresh random target each frame, less in slow motion.
        // Cosine here and sine below keep the two axes from peaking together.
        noisedeltaX += scale * (noiseX * std::cos(t) * float(r1) / 5 - noisedeltaX) / 100;
        const int r2 = ws::Random::range(-10, 10);
        noisedeltaY += scale * (noiseY * std::sin(t) * float(r2) / 5 - noisedeltaY) / 100;
    } else {
        noisedeltaX = 0;
        noisedeltaY = 0;
    }

    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult * lookScaleX + noisedeltaX * breathHolderVal;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult * lookScaleY + noisedeltaY * breathHolderVal;
    // With a delay of 3 at normal speed, a view 9 degrees behind the raw angle catches up 3
    // degrees this frame. At time scale 0 the smoothed angles stay put.
    rotationX += (rotationXtemp - rotationX) / delayMouse * scale;
    rotationY += (rotationYtemp - rotationY) / delayMouse * scale;
    // A full turn faces the same way as zero, so yaw restarts there. Both values must drop
    // together: a raw yaw left near 360 would drag the view round again.
    if (rotationX >= 360 || rotationX <= -360) {
        rotationX = 0;
        rotationXtemp = 0;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // The raw pitch is clamped too; otherwise input pushed past the limit would pile up and have
    // to be undone before the view moved back.
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    ws::Transform& turned = FPSmain ? FPSmain->transform() : transform();
    // Yaw is applied outside pitch, which keeps the horizon level. Recoil is added only here and
    // never enters rotationY, so the aim returns by itself as stunY decays.
    turned.setLocalRotation(originalRotation * ws::Quat::angleAxis(rotationX, ws::Vec3::up()) *
                            ws::Quat::angleAxis(rotationY + stunY, ws::Vec3{-1, 0, 0}));

    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;

    if (FPSCamera) {
        // Read after the turn above, so the difference includes this frame's look.
        const ws::Vec3 now = FPSCamera->transform().eulerAngles();
        rotationDif = now - lastRotation;
        lastRotation = now;
    }
}

void FPSController::onPhysicsStep() {
    if (!FPSCamera) return;
    // Half the speed picks the bob: above 2 m/s the normal one, above 6 m/s a faster one of double
    // size. Below that f is 0, where the cosine is 1, so the camera settles 0.3 above its rest
    // position.
    const float s = motor ? 0.5f * motor->velocity().length() : 0.0f;
    float f = 0, a = 1;
    if (s > 3) {
        f = 1.8f;
        a = 2;
    } else if (s > 1) {
        f = 1;
    }
    const float k = ws::Time::deltaTime() * 3;
    localCameraRotationOffset = ws::lerp(localCameraRotationOffset, ws::Vec3{}, k);
    const float t = ws::Time::time();
    ws::Transform& cam = FPSCamera->transform();
    // The vertical wave runs at twice the rate of the sideways one, giving two dips for each swing
    // from side to side and back.
    const ws::Vec3 target = localCameraPositionTemp + ws::Vec3{a * 0.2f * std::sin(f * 5 * t), a * 0.3f * std::cos(f * 10 * t), 0};
    cam.setLocalPosition(ws::lerp(cam.localPosition(), target, k));
    cam.setLocalRotation(ws::slerp(cam.localRotation(), ws::Quat::euler(localCameraRotationTemp.eulerAngles() + localCameraRotationOffset), k));
}

void FPSController::Move(ws::Vec3 directionVector) {
    direction = directionVector;
    ws::Vec3 v = directionVector;
    // Zero input skips the division by its length. Otherwise the length is capped at 1 and squared
    // for finer slow walking: a half push gives 0.25, a diagonal of 1.41 gives 1.
    if (!(v == ws::Vec3{})) {
        const float len = v.length();
        const float m = std::min(1.0f, len);
        v = v / len * (m * m);
    }
    const ws::Transform& from = FPSmain ? FPSmain->transform() : transform();
    // Only the yaw is taken, so looking up or down does not tilt or shorten the walking direction.
    const ws::Quat yaw = ws::Quat::euler(0, from.eulerAngles().y, 0);
    if (motor) motor->inputMoveDirection = yaw * v;
}

// The argument is the gun camera's new state: true shows the gun, false hides it.
void FPSController::HideGun(bool visible) {
    if (GunView) GunView->setEnabled(visible);
}

void FPSController::gunViewZoom() {
    if (GunView) GunView->setEnabled(false);
}

// Not held: the frame step eases the factor back to 1, so a lasting sprint has to set it again.
void FPSController::Boost(float mult) {
    if (motor) motor->speedMultiplier = mult;
}

void FPSController::Jump(bool jump) {
    if (motor) motor->inputJump = jump;
}

void FPSController::Aim(ws::Vec2 d) { mouseDirection = d; }
// Sets only the target; the damping itself moves a tenth of the way per frame.
void FPSController::Holdbreath(float val) { breathHolderValtarget = val; }
void FPSController::Stun(float val) { stunY = val; }
void FPSController::CameraForceRotation(ws::Vec3 axis) { localCameraRotationOffset = axis; }

// Folds back at most one turn before clamping: 370 becomes 10, which passes limits of -60 and 60
// unchanged.
float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void FPSController::reflect(ws::TypeBuilder<FPSController>& t) {
    using F = FPSController;
    t.field("motor", &F::motor)
        .field("mouseDirection", &F::mouseDirection)
        .field("FPSCamera", &F::FPSCamera)
        .field("FPSmain", &F::FPSmain)
        .field("GunView", &F::GunView)
        .field("sensitivityXMult", &F::sensitivityXMult)
        .field("sensitivityYMult", &F::sensitivityYMult)
        .field("sensitivityX", &F::sensitivityX)
        .field("sensitivityY", &F::sensitivityY)
        .field("lookScaleX", &F::lookScaleX)
        .field("lookScaleY", &F::lookScaleY)
        .field("minimumX", &F::minimumX)
        .field("maximumX", &F::maximumX)
        .field("minimumY", &F::minimumY)
        .field("maximumY", &F::maximumY)
        .field("delayMouse", &F::delayMouse)
        .field("noiseX", &F::noiseX)
        .field("noiseY", &F::noiseY)
        .field("Noise", &F::Noise)
        .field("rotationX", &F::rotationX)
        .field("rotationY", &F::rotationY)
        .field("rotationXtemp", &F::rotationXtemp)
        .field("rotationYtemp", &F::rotationYtemp)
        .field("originalRotation", &F::originalRotation)
        .field("noisedeltaX", &F::noisedeltaX)
        .field("noisedeltaY", &F::noisedeltaY)
        .field("stunY", &F::stunY)
        .field("breathHolderValtarget", &F::breathHolderValtarget)
        .field("breathHolderVal", &F::breathHolderVal)
        .field("direction", &F::direction)
        .field("rotationDif", &F::rotationDif)
        .field("positionDif", &F::positionDif)
        .field("lastRotation", &F::lastRotation)
        .field("localCameraPositionTemp", &F::localCameraPositionTemp)
        .field("localCameraRotationTemp", &F::localCameraRotationTemp)
        .field("localCameraRotationOffset", &F::localCameraRotationOffset)
        .method("HideGun", &F::HideGun)
        .method("gunViewZoom", &F::gunViewZoom)
        .method("Boost", &F::Boost)
        .method("Jump", &F::Jump)
        .method("Holdbreath", &F::Holdbreath)
        .method("Stun", &F::Stun);
}

}  // namespace wildscope
