// One sniper rifle of the first-person rig: the chamber, the magazine and the reserve; the fire,
// cool-down, bolt and reload cycle paced by the model's named animation states; firing bullets with
// aim offset, spread and recoil; casings; the sway and bob of the model; the scope zoom with its
// slider and overlays; and the cameras of the follow shot when a shot is locked on a target.
// Depends on bulletRayHit (its base), FPSController, TimeManager, bulletDetector, follow, AS_Bullet,
// engine animation, audio, physics, render, UI and tweens.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/scene/Sequence.h"
#include "game/weapon/bulletRayHit.h"

namespace ws {
template <class T> class TypeBuilder;
class Animation;
class AudioClip;
class AudioSource;
class Camera;
class Image;
class ParticleSystem;
class Slider;
}  // namespace ws

namespace wildscope {

class FPSController;
class TimeManager;

class Gun : public bulletRayHit {
public:
    /// States of the cycle (`gunState`).
    enum State { Ready = 0, Cooldown = 1, Bolting = 2, ReloadWanted = 3, Reloading = 4 };

    /// The gun that started last.
    static inline ws::Ref<Gun> instance;
    /// Request to detach the follow camera from the bullet (raised when its path misses).
    static inline bool camDetachChk = false;

    bool Active = true;
    /// The bullet template spawned by each shot.
    ws::Ref<ws::SceneObject> Bullets;
    /// The casing template (with a rigid body).
    ws::Ref<ws::SceneObject> Shell;
    /// Where casings appear; its right-hand direction is the throw.
    ws::Ref<ws::SceneObject> ShellSpawn;
    /// The main first-person camera: bullets start at it, the scope zooms it.
    ws::Ref<ws::Camera> NormalCamera;
    /// Least scaled seconds between two shots.
    float FireRate = 0.2f;
    /// Recoil written into the look controller's stunY.
    float KickPower = 10;
    /// Field of view of each zoom step; step 0 counts as unzoomed for the toggle and the slider.
    std::vector<float> ZoomFOVLists;
    int IndexZoom = 0;
    /// The player's aim trim, added to every bullet's direction (x 0.001).
    ws::Vec2 Offset;
    /// Wait after a bolt-action shot before the bolt is worked, scaled seconds.
    float CooldownTime = 0.8f;
    /// Normalized time of the bolt animation at which the casing flies.
    float BoltTime = 0.35f;
    bool HideGunWhileZooming = true;
    ws::Ref<ws::AudioClip> SoundGunFire;
    ws::Ref<ws::AudioClip> SoundBoltEnd;
    ws::Ref<ws::AudioClip> SoundBoltStart;
    ws::Ref<ws::AudioClip> SoundReloadStart;
    ws::Ref<ws::AudioClip> SoundReloadEnd;
    float MouseSensitive = 1;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Spread = 0;
    /// Cartridges in the magazine, not counting the chambered one.
    int Clip = 30;
    int ClipSize = 30;
    /// Cartridges in the chamber, 0 or 1.
    int AmmoIn = 1;
    int AmmoPack = 90;
    float MouseSensitiveZoom = 0.5f;
    bool boltout = false;
    float timefire = 0;
    int gunState = Ready;
    ws::Ref<ws::AudioSource> audiosource;
    float fovTemp = 60;
    float cooldowntime = 0;
    ws::Quat rotationTemp;
    ws::Vec3 positionTemp;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    ws::Ref<FPSController> FPSmotor;
    /// The scope overlay shown while zoomed.
    ws::Ref<ws::Image> crossHairOwnUse;
    /// The plain crosshair; green while the aim ray rests on a target.
    ws::Ref<ws::Image> simpleAim;
    /// Whether a crosshair of colour `c` locks the shot (exactly the green the aim ray paints).
    static bool lockedColour(const ws::Color& c);
    ws::Ref<ws::Slider> mainSlider;
    ws::Ref<ws::Camera> followCam;
    ws::Ref<ws::Camera> gunCam;
    /// The bullet of the last shot; empty once it is gone.
    ws::Ref<ws::SceneObject> bullet;
    bool gunviewChk = false;
    /// Shown only during the follow shot.
    ws::Ref<ws::SceneObject> firstGun;
    /// Hidden during the follow shot.
    std::vector<ws::Ref<ws::SceneObject>> gunHideParts;
    ws::Ref<TimeManager> time;
    ws::Ref<ws::SceneObject> followCamEndPosition;
    bool tempChk = false;
    ws::Ref<ws::SceneObject> followInitialPosition;
    ws::Ref<ws::ParticleSystem> fireGlow;
    bool test = false;
    /// Scope sway of this rifle, written into the look controller while it is selected.
    float Sway = 0.1f;
    /// Hit points and muzzle velocity (m/s) given to each bullet; 0 keeps the template's.
    int BulletDamage = 0;
    float BulletSpeed = 0;

    // Rest pose of the follow camera under the main camera.
    static constexpr ws::Vec3 kFollowRestPosition{-0.545f, 0.06999969f, -0.982f};
    static constexpr float kFollowRestYaw = 27.055f;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onLateFrame() override;

    void Shoot();
    void Reload();
    void SetActive(bool active);
    void OffsetAdjust(ws::Vec2 adj);
    void bulletOn();
    void chkTrue();

    void Zoom();
    void ZoomToggle();
    void ZoomDelta(int plus);
    void sliderValue();
    void CamReset();
    /// The follow shot's timed sequence, started by a locked shot.
    ws::Sequence GunParts();

    static void reflect(ws::TypeBuilder<Gun>& t);

private:
    ws::Animation* player() const;
    void beginState(const std::string& name);
    void play(const ws::Ref<ws::AudioClip>& clip);
    void throwShell();
    void advanceCycle();
    void easeFieldOfView();
    void followShot();
    void releaseSlowMotion();

    // A bullet of this gun was fired since the last release: only then may the gun hand the time
    // scale back to 1, so a freeze set by the briefing, the pause or an outcome panel stays.
    bool m_shotSinceRelease = false;
    // The rest pose has been read (the object has been shown at least once).
    bool m_restKnown = false;
};

}  // namespace wildscope
