// The rig's look controller: turns the view from the look input with smoothing, clamps and recoil,
// adds the scope sway and its hold-breath damping, bobs and rolls the camera while walking, turns
// move input into a motor direction, and hides the gun-view camera on request.
// Depends on CharacterMotor, engine/render (Camera) and the clock.
#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
class Camera;
}  // namespace ws

namespace wildscope {

class CharacterMotor;

class FPSController : public ws::Component {
public:
    /// The last one started.
    static inline ws::Ref<FPSController> instance;

    ws::Ref<CharacterMotor> motor;
    /// Look input of this frame (x yaw, y pitch), written by the input bindings.
    ws::Vec2 mouseDirection;
    /// The main camera; the first camera below the rig when not set.
    ws::Ref<ws::Camera> FPSCamera;
    /// What the look turns; the controller's own object when absent.
    ws::Ref<ws::SceneObject> FPSmain;
    /// The camera drawing the gun model.
    ws::Ref<ws::Camera> GunView;
    float sensitivityXMult = 1;
    float sensitivityYMult = 1;
    float sensitivityX = 15;
    float sensitivityY = 15;
    /// The player's look sensitivity and inversion (stored options, read at start).
    float lookScaleX = 1;
    float lookScaleY = 1;
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;
    float maximumY = 60;
    float delayMouse = 3;
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    /// Sway on (the gun sets it while zoomed).
    bool Noise = false;
    float rotationX = 0;
    float rotationY = 0;
    float rotationXtemp = 0;
    float rotationYtemp = 0;
    ws::Quat originalRotation;
    float noisedeltaX = 0;
    float noisedeltaY = 0;
    /// Recoil pitch, degrees; the gun writes it, this decays it.
    float stunY = 0;
    float breathHolderValtarget = 1;
    float breathHolderVal = 1;
    /// The last move input.
    ws::Vec3 direction;
    /// Change of the main camera's world Euler angles since the last frame.
    ws::Vec3 rotationDif;
    ws::Vec3 positionDif;
    ws::Vec3 lastRotation;
    ws::Vec3 localCameraPositionTemp;
    ws::Quat localCameraRotationTemp;
    /// Extra Euler offset of the camera (the bolt's roll), decays to zero.
    ws::Vec3 localCameraRotationOffset;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    void Move(ws::Vec3 directionVector);
    void HideGun(bool visible);
    void gunViewZoom();
    void Boost(float mult);
    void Jump(bool jump);
    void Aim(ws::Vec2 direction);
    void Holdbreath(float val);
    void Stun(float val);
    void CameraForceRotation(ws::Vec3 axis);
    static float ClampAngle(float angle, float min, float max);

    static void reflect(ws::TypeBuilder<FPSController>& t);
};

}  // namespace wildscope
