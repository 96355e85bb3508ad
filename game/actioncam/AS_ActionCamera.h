// The cinematic camera of a shot. Idle, its camera is off. A preset starts an action: every camera
// and listener of the scene is saved and switched off, its own switched on, and every physics step
// it glides to a wanted position, looks at a look-at point and keeps out of walls and above the
// ground. Its slow-motion controller eases the time scale toward a target for some real seconds.
// When the action's real-time budget runs out it restores every camera and listener. With another
// owner of the time scale it lets go when its slow motion ends, at full speed unless that owner
// has changed the scale since the last frame.
// Depends on Camera, AudioListener, Light, Physics, AS_ActionPreset, AS_BulletHiter.
// The restore goes camera by camera as saved; cameras made meanwhile are left as they are.
#pragma once

#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AS_ActionPreset;

class AS_ActionCamera : public ws::Component {
public:
    // Settings.
    std::vector<ws::Ref<AS_ActionPreset>> ActionPresets;
    /// Preset used when RandomIndex is false; -1 or out of range picks at random.
    int PresetIndex = 0;
    bool RandomIndex = true;
    /// Length of the current action, real seconds.
    float TimeDuration = 2;
    /// Length of the current slow motion, real seconds.
    float SlowTimeDuration = 2;
    /// Full camera distance behind the look-at point.
    float Length = 15;
    /// Fraction of Length used as the camera distance (1 after every clear).
    float LengthMult = 0;
    /// Blend per physics step toward the wanted position; 1 or more jumps there.
    float Damping = 10;
    /// Colliders on this layer never push the camera.
    int IgnoreCameraLayer = 11;
    /// Extra length of the wall ray beyond the camera distance.
    float ColliderOffset = 1;
    bool CollisionEnabled = true;
    /// Another component owns the time scale; touch it only during an own slow motion.
    bool HaveAnotherTimeSytem = false;
    /// On exactly while the own camera is on; may be absent.
    ws::Ref<ws::Light> SpotLight;
    float Raduis = 5;
    float TimeChangeSpeed = 10;

    // Steering state, read and written by the presets.
    ws::Ref<ws::SceneObject> ObjectLookAt;
    ws::Ref<ws::SceneObject> ObjectFollowing;
    ws::Ref<ws::SceneObject> ObjectLookAtRoot;
    ws::Vec3 PositionHit;
    bool InAction = false;
    bool Detected = false;
    bool HitTarget = false;
    bool Follow = false;
    ws::Vec3 CameraOffset;
    /// The wanted camera position.
    ws::Vec3 cameraPosition;
    ws::Vec3 LookAtOffset;
    ws::Vec3 lookAtPosition;
    bool onWallCollision = false;
    /// The scene's cameras and listeners are saved and switched off.
    bool cameraTemp = false;
    /// The own camera, found at start.
    ws::Ref<ws::Camera> MainCamera;

    /// The action camera that started last.
    static inline ws::Ref<AS_ActionCamera> instance;
    /// The fixed physics step at start-up (1 until the first action camera starts).
    static inline float initialFixedTimeStep = 1;

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;

    /// The preset of one shot, or nullptr when the list is empty.
    AS_ActionPreset* GetPresets();
    /// Starts an action of `actionduration` real seconds.
    void ActionBullet(float actionduration);
    /// Takes the view over (no time limit of its own).
    void setTarget();
    /// Saves and switches off every camera and listener (once per action).
    void CameraActive();
    /// Puts them back as saved.
    void CameraRestore();
    /// Ends the action and gives the view back.
    void ClearTarget();
    void SetPosition(ws::Vec3 position, bool blend);
    /// Wanted position: `position` moved back along the view line by the camera distance.
    void SetPositionDistance(ws::Vec3 position, bool blend);
    void SetLookAtPosition(ws::Vec3 pos);
    /// Eases the time scale toward `timescale`, for `slowduration` real seconds.
    void Slowmotion(float timescale, float slowduration);
    /// As Slowmotion, with the time scale set at once.
    void SlowmotionNow(float timescale, float slowduration);
    /// As Slowmotion unless that target is already running.
    void SlowmotionOnce(float timescale, float slowduration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    static ws::Vec3 Direction(ws::Vec3 point1, ws::Vec3 point2);

    /// The time scale the controller eases toward.
    float timeScaleTarget() const { return m_timeScaleTarget; }
    /// The controller is running a slow motion.
    bool slowMotionRunning() const { return m_timeSetByASK; }

    static void reflect(ws::TypeBuilder<AS_ActionCamera>& t);

private:
    float m_timeTemp = 0;
    float m_slowtimeTemp = 0;
    float m_timeScaleTarget = 1;
    bool m_timeSetByASK = false;
    /// The time scale the controller last set (-1 before it set any).
    float m_written = -1;
    float m_lengthCast = 0;
    std::vector<ws::Ref<ws::Camera>> m_cams;
    std::vector<bool> m_cameraEnabledTemp;
    std::vector<bool> m_audiolistenerEnabledTemp;

    void updatePosition();
    void checkCollision();
    void moveCamera(ws::Vec3 p);
};

}  // namespace wildscope
