/*
 * Runs a rifle as a state machine stepped once a frame, with animation progress deciding when a
 * round is chambered or a magazine filled. Firing spawns a bullet aimed from the middle of the
 * view; it then either launches after a short delay or, with the aim mark locked, starts a timed
 * sequence in which a second camera rides along in slow motion. Zoom state drives the field of
 * view, look sensitivity, sway and overlays. Late in the frame the normal view is given back, and
 * a shot's slow motion is released once its bullet is gone.
 */
#include "game/weapon/Gun.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/bulletDetector.h"
#include "game/actioncam/follow.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/levelplay/TimeManager.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/SmoothFollow.h"

namespace wildscope {

namespace {

// Points one unit up; callers subtract it, which places the rifle a unit below its rest position.
constexpr ws::Vec3 kDown{0, 1, 0};

void slowMotionNow(float value, float duration) {
    if (bulletDetector* d = bulletDetector::instance.getOrNull()) d->slowMotionNow(value, duration);
}

// The rifle's own bullet numbers on the template's flight.
void arm(ws::SceneObject& b, int damage, float speed) {
    // A damage or speed of 0 or less keeps the number the bullet template carries.
    if (auto* flight = b.getComponent<AS_Bullet>()) {
        if (damage > 0) flight->Damage = damage;
        if (speed > 0) flight->MuzzleVelocity = speed;
    }
}

// Launching means enabling the flight component. It is kept apart from spawning so that the
// numbers and the direction are set first.
void launch(ws::SceneObject& b) {
    if (auto* flight = b.getComponent<AS_Bullet>()) flight->setEnabled(true);
}

void show(const ws::Ref<ws::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

template <class G>
void showGraphic(const ws::Ref<G>& g, bool on) {
    if (g) g->object().setActive(on);
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void Gun::onCreate() {
    // The rest pose has to be read before the rifle is lowered below, because the sway and
    // SetActive both work from it.
    rotationTemp = transform().localRotation();
    positionTemp = transform().localPosition();
    m_restKnown = true;
    // A selected rifle rises into view from a unit below: the per-step sway eases it up.
    transform().setLocalPosition(positionTemp - kDown);
}

void Gun::onStart() {
    instance = ws::Ref<Gun>(this);
    // The firing cycle waits on clip progress, so the animation has to keep running even when the
    // rifle is not drawn.
    if (ws::Animation* a = player()) a->cullingType = ws::AnimationCullingType::AlwaysAnimate;
    FPSmotor = ws::Ref<FPSController>(object().root().getComponentInChildren<FPSController>());
    Zooming = false;
    if (auto* a = object().getComponent<ws::AudioSource>()) audiosource = ws::Ref<ws::AudioSource>(a);
    // The unzoomed field of view, to which the camera eases back after a zoom.
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    // AmmoIn stands for the chambered round, so a larger stored number is cut to one.
    if (AmmoIn >= 2) AmmoIn = 1;
}

void Gun::onFrame() {
    // Comes before the early return below, so slow motion is released even for a gun that is
    // inactive or has no animation.
    releaseSlowMotion();
    if (!Zooming && mainSlider) mainSlider->setValue(0);
    // A zoom from the button or the wheel moves the slider along (a step of 0 would unzoom).
    if (Zooming && IndexZoom > 0 && mainSlider) mainSlider->setValue(float(IndexZoom));
    // The overlays follow the zoom whatever zoomed it (button, wheel, touch or slider); during a
    // follow shot and under the level's result panel they stay hidden.
    if (GamePlay_UI_Handler::resultShown()) {
        showGraphic(crossHairOwnUse, false);
        showGraphic(simpleAim, false);
    } else if (Active && NormalCamera && NormalCamera->enabled()) {
        showGraphic(crossHairOwnUse, Zooming);
        showGraphic(simpleAim, !Zooming);
    }
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled()) FPSmotor->HideGun(!Zooming);
    if (!player() || !Active) return;
    advanceCycle();
    if (FPSmotor) {
        // Sent to the look controller every frame, so a change of zoom takes effect without a
        // separate notice.
        const float mult = Zooming ? MouseSensitiveZoom : MouseSensitive;
        FPSmotor->sensitivityXMult = mult;
        FPSmotor->sensitivityYMult = mult;
        FPSmotor->Noise = Zooming;
        FPSmotor->noiseX = FPSmotor->noiseY = Sway;
    }
    easeFieldOfView();
    // Shots sound deeper in slow motion, but never below half pitch: a time scale of 0.01 still
    // plays at 0.5.
    if (audiosource) audiosource->pitch = std::max(ws::Time::timeScale(), 0.5f);
}

void Gun::releaseSlowMotion() {
    // Only this gun's own shot is released: the briefing, the pause and the outcome panels set
    // the time scale too and must keep it.
    if (bullet || !m_shotSinceRelease) return;
    // Cleared before the test, so each shot gets a single release and later changes of the time
    // scale are left alone.
    m_shotSinceRelease = false;
    // The fixed step is compared as well, since slow motion may have altered it even with the
    // scale back at 1.
    const bool slowed = ws::Time::timeScale() != 1 || ws::Time::fixedDeltaTime() != TimeManager::kBaseFixedStep;
    if (slowed && time) time->DoSlowotion(1, 1);
}

void Gun::onPhysicsStep() {
    if (!FPSmotor || !Active) return;
    const float v = FPSmotor->motor ? FPSmotor->motor->velocity().length() : 0.0f;
    // Half the speed selects the sway: 4 m/s gives 2 and stays in the middle band, anything faster
    // swings wider and quicker, and under 2 m/s f is 0 and the target holds still.
    const float s = std::clamp(0.5f * v, 0.0f, 10.0f);
    float f = 1, a = 0.1f;
    if (s > 2) {
        f = 1.4f;
        a = 0.2f;
    } else if (s < 1) {
        f = 0;
        a = 0.05f;
    }
    const float t = ws::Time::time();
    const float step = ws::Time::deltaTime();
    const ws::Vec3 target = positionTemp + ws::Vec3{a * 0.2f * std::sin(f * 5 * t), a * 0.3f * std::cos(f * 10 * t), 0};
    // The same easing lifts a newly selected rifle from its lowered position: a 0.02 s step covers
    // 8% of the remaining way.
    transform().setLocalPosition(ws::lerp(transform().localPosition(), target, step * 4));
    const ws::Vec3 e = rotationTemp.eulerAngles();
    // The rifle tilts by the camera's turn of the last frame and rolls up to 7 degrees with full
    // sideways input, then settles back when both stop.
    const ws::Quat aim = ws::Quat::euler(e.x + FPSmotor->rotationDif.x, e.y + FPSmotor->rotationDif.y, e.z + FPSmotor->direction.x * 7);
    transform().setLocalRotation(ws::slerp(transform().localRotation(), aim, step * 3));
}

void Gun::onLateFrame() {
    // A one-time request: the flag is cleared as soon as the follow camera has left its parent.
    if (bullet && camDetachChk) {
        if (followCam) followCam->object().setParent(nullptr, true);
        camDetachChk = false;
    }
    // The view comes back once the bullet is gone, but not while the action camera still holds
    // it (the hit in slow motion, a replay): its restore gives it back.
    const AS_ActionCamera* action = AS_ActionCamera::instance.getOrNull();
    const bool actionView = action && action->cameraTemp;
    // Both owners of the view must have let go: the follow shot, by its flag or its bullet, and
    // the action camera, by its held camera.
    if ((!follow::followChk || !bullet) && !actionView) {
        if (NormalCamera && !NormalCamera->enabled()) {
            NormalCamera->setEnabled(true);
            if (gunCam) gunCam->setEnabled(true);
        }
        if (followCam) followCam->setEnabled(false);
    }
}

// ---- cycle --------------------------------------------------------------------------------------

ws::Animation* Gun::player() const { return object().getComponent<ws::Animation>(); }

void Gun::beginState(const std::string& name) {
    ws::Animation* a = player();
    if (!a) return;
    if (ws::AnimationState* s = a->state(name)) {
        // A clip that is not playing is rewound first. Otherwise the progress left from its last
        // run could make the cycle think the new run is already finished.
        if (!a->isPlaying(name)) s->time = 0;
        // Reloading compares the current clip with its own, so the clip is switched here along
        // with the fade.
        a->clip = ws::Ref<ws::AnimationClip>(s->clip());
    }
    a->crossFade(name, 0.5f);
}

void Gun::play(const ws::Ref<ws::AudioClip>& clip) {
    if (clip && audiosource) audiosource->playOneShot(clip);
}

void Gun::throwShell() {
    if (!Shell || !ShellSpawn) return;
    const ws::Transform& at = ShellSpawn->transform();
    ws::SceneObject* shell = ws::instantiate(*Shell, at.position(), at.rotation());
    if (!shell) return;
    // The port sits inside the rig's capsule: the casing must not knock the player about.
    auto* rig = object().root().getComponent<ws::CharacterController>();
    auto* case_ = shell->getComponentInChildren<ws::Collider>();
    if (rig && case_) ws::Physics::ignoreCollision(*case_, *rig);
    if (auto* body = shell->getComponent<ws::Rigidbody>()) {
        // The casing is pushed towards the spawn point's right and given a random spin, so no two
        // tumble alike.
        body->addForce(at.right() * 2);
        const ws::Quat spin = ws::Quat::euler(ws::Random::range(0.0f, 360.0f), ws::Random::range(0.0f, 360.0f), ws::Random::range(0.0f, 360.0f));
        body->addTorque(spin.eulerAngles() * 10);
    }
    // Removed after 5 seconds so that casings do not pile up in the scene.
    ws::destroy(shell, 5);
}

// Moves the cycle on by at most one state per frame. For a bolt rifle with 5 in the clip and an
// empty chamber, Ready starts Bolting and leaves 4; at 90% of the clip the round is chambered and
// the state is Ready again. After a shot, Cooldown leads back to Ready, which finds the chamber
// empty and repeats. The caller has already checked that there is an animation player.
void Gun::advanceCycle() {
    ws::Animation* anim = player();
    // Progress runs from 0 to 1 over a clip; a state that does not exist reads as 0.
    const auto normalized = [&](const std::string& name) {
        ws::AnimationState* s = anim->state(name);
        return s ? s->normalizedTime() : 0.0f;
    };
    switch (gunState) {
        case Ready:
            // A chambered round leaves nothing to do until the trigger is pulled.
            if (AmmoIn > 0) break;
            if (Clip <= 0) {
                gunState = ReloadWanted;
                break;
            }
            beginState(BoltPose);
            gunState = Bolting;
            if (FPSmotor && Zooming) {
                // While zoomed, working the bolt rolls the camera by 20 degrees and nudges the
                // pitch; the look controller lets both decay.
                FPSmotor->localCameraRotationOffset = ws::Vec3{0, 0, 20};
                FPSmotor->stunY = 0.2f;
            }
            play(SoundBoltStart);
            // The round leaves the clip as the bolt starts to move, but counts as chambered only
            // near the end of the animation.
            Clip -= 1;
            break;
        case Cooldown:
            if (ws::Time::time() >= cooldowntime + CooldownTime) gunState = Ready;
            break;
        case Bolting: {
            if (!anim->isPlaying()) anim->play(BoltPose);
            const float t = normalized(BoltPose);
            // The flag lets one casing out per bolt stroke although this runs every frame; Shoot
            // clears it.
            if (t > BoltTime && Shell && ShellSpawn && !boltout) {
                throwShell();
                boltout = true;
                if (FPSmotor && Zooming) {
                    FPSmotor->localCameraRotationOffset = ws::Vec3{0, 0, -5};
                    FPSmotor->stunY = 0.1f;
                }
            }
            if (t > 0.9f) {
                gunState = Ready;
                AmmoIn = 1;
                anim->crossFade(IdlePose);
                play(SoundBoltEnd);
            }
            break;
        }
        case ReloadWanted:
            // With no reload clip or no spare rounds the state falls back to Ready. An empty rifle
            // then switches between the two states without animation or sound until rounds turn
            // up.
            if (!anim->state(ReloadPose) || (AmmoPack <= 0 && !InfinityAmmo)) {
                gunState = Ready;
                break;
            }
            beginState(ReloadPose);
            gunState = Reloading;
            // Reloading ends the zoom, and the field of view eases back by itself.
            Zooming = false;
            play(SoundReloadStart);
            break;
        case Reloading: {
            ws::AnimationState* s = anim->state(ReloadPose);
            if (!s) {
                gunState = Ready;
                break;
            }
            // If another animation has taken over as the current clip, the reload is started
            // again.
            if (anim->currentClip() != s->clip()) beginState(ReloadPose);
            // The magazine is filled at 80% of the animation, leaving the rest to blend into the
            // idle pose.
            if (s->normalizedTime() > 0.8f) {
                gunState = Ready;
                if (InfinityAmmo) {
                    Clip = ClipSize;
                } else if (AmmoPack < ClipSize) {
                    // A short supply goes in whole: with a clip size of 5, a pack of 3 gives a
                    // clip of 3 and leaves 0, while a pack of 12 gives 5 and leaves 7.
                    Clip = AmmoPack;
                    AmmoPack = 0;
                } else {
                    Clip = ClipSize;
                    AmmoPack -= ClipSize;
                }
                if (Clip > 0) {
                    anim->crossFade(IdlePose);
                    play(SoundReloadEnd);
                }
            }
            break;
        }
        default:
            break;
    }
}

// ---- commands -----------------------------------------------------------------------------------

bool Gun::lockedColour(const ws::Color& c) { return c.r == 0 && c.g == 1 && c.b == 0 && c.a == 1; }

void Gun::Shoot() {
    if (!Active) return;
    const float now = ws::Time::time();
    // FireRate is a pause in seconds, not shots per second: at 0.5 the next shot needs more than
    // half a second. Bolting, cooling down and reloading block it too.
    if (!(now > timefire + FireRate && gunState == Ready)) return;
    if (AmmoIn >= 1) {
        if (FPSmotor) FPSmotor->stunY = KickPower;
        play(SoundGunFire);
        for (int n = 0; n < BulletNum && Bullets && NormalCamera; ++n) {
            // The aim mark's colour carries the decision: only exact opaque green makes this a
            // follow shot.
            follow::followChk = simpleAim && lockedColour(simpleAim->color);
            const ws::Vec2 screen = ws::renderTargetSize();
            // Depth 0 at the middle pixel puts the bullet on the view's axis; a width of 1281
            // gives 640.
            const ws::Vec3 from = NormalCamera->screenToWorldPoint(ws::Vec3{float(int(screen.x) / 2), float(int(screen.y) / 2), 0});
            ws::SceneObject* b = ws::instantiate(*Bullets, from, NormalCamera->transform().rotation());
            bullet = ws::Ref<ws::SceneObject>(b);
            if (!b) continue;
            // Tells releaseSlowMotion that a shot of this gun is out and may have slowed time.
            m_shotSinceRelease = true;
            arm(*b, BulletDamage, BulletSpeed);
            const int r1 = ws::Random::range(-Spread, Spread), r2 = ws::Random::range(-Spread, Spread), r3 = ws::Random::range(-Spread, Spread);
            // Trim and spread count in thousandths of the unit forward vector: a spread of 5
            // shifts a component by at most 0.005, about 0.3 degrees.
            const ws::Vec3 dir = NormalCamera->transform().forward() + ws::Vec3{Offset.x + float(r1), Offset.y + float(r2), float(r3)} * 0.001f;
            b->transform().setForward(dir);
            // A follow shot launches its bullet inside its own sequence, once the camera is
            // attached; an ordinary one launches through bulletOn.
            if (follow::followChk) followShot();
            else invokeLater("bulletOn", 0.01f);
        }
        boltout = false;
        if (ws::Animation* a = player()) {
            // Stopped first so that the shooting clip cuts in at once instead of competing with a
            // running fade.
            a->stop();
            a->play(ShootPose);
        }
        timefire = cooldowntime = now;
        // A semi-automatic needs no bolt stroke: it throws the casing here, refills the chamber
        // from the clip and stays Ready, so only FireRate limits it.
        if (SemiAuto) {
            throwShell();
            if (Clip < 1) {
                gunState = ReloadWanted;
            } else {
                AmmoIn = 1;
                Clip -= 1;
            }
        } else {
            gunState = Cooldown;
            AmmoIn -= 1;
        }
    }
    // An empty clip goes straight to reloading and replaces the Cooldown set above.
    if (Clip <= 0) gunState = ReloadWanted;
}

void Gun::Reload() {
    // Accepted only in Ready, so a reload cannot cut into a bolt stroke or restart one already
    // running.
    if (gunState != Ready) return;
    // Both counts are emptied without adding to AmmoPack: rounds left in the clip are given up.
    // The empty chamber makes the rifle work its bolt after the reload.
    AmmoIn = 0;
    Clip = 0;
    gunState = ReloadWanted;
}

void Gun::SetActive(bool active) {
    Active = active;
    object().setActive(active);
    Zooming = false;
    IndexZoom = 0;
    // A rifle never shown has no rest pose yet; its creation lowers it when it first appears.
    if (m_restKnown) transform().setLocalPosition(positionTemp - kDown);
    // Set at once, since an inactive rifle no longer eases the field of view.
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

// Adjustments add up and count in thousandths of the forward vector when a shot is aimed.
void Gun::OffsetAdjust(ws::Vec2 adj) { Offset = Offset + adj; }

void Gun::bulletOn() {
    // The launch is delayed, so the bullet may be gone by the time this runs.
    if (bullet) launch(*bullet);
}

void Gun::chkTrue() { gunviewChk = true; }

// ---- zoom ---------------------------------------------------------------------------------------

void Gun::Zoom() { Zooming = !Zooming; }

// Steps through the zoom list and then off: with three entries, presses from index 0 give 1, 2,
// and then 0 with the zoom ended.
void Gun::ZoomToggle() {
    Zooming = true;
    if (IndexZoom < int(ZoomFOVLists.size()) - 1) {
        IndexZoom += 1;
    } else {
        IndexZoom = 0;
        Zooming = false;
    }
}

// Moves only the index and keeps it within the list; it does not switch the zoom on. A step of 0
// counts as down.
void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus >= 1 && IndexZoom < int(ZoomFOVLists.size()) - 1) IndexZoom += 1;
    if (plus <= 0 && IndexZoom > 0) IndexZoom -= 1;
}

void Gun::sliderValue() {
    if (!mainSlider) return;
    const float v = mainSlider->value();
    // The fraction is dropped, so a slider at 1.7 selects entry 1 and one at 0.5 zooms with entry
    // 0.
    if (IndexZoom <= int(ZoomFOVLists.size()) - 1) IndexZoom = int(std::trunc(v));
    if (v > 0) {
        showGraphic(crossHairOwnUse, true);
        Zooming = true;
        showGraphic(simpleAim, false);
    } else if (v == 0) {
        Zooming = false;
        showGraphic(simpleAim, true);
        showGraphic(crossHairOwnUse, false);
    }
}

// Closes a tenth of the gap per frame: going from 60 to 20 the view passes 56, then 52.4.
void Gun::easeFieldOfView() {
    if (!NormalCamera) return;
    float& fov = NormalCamera->fieldOfView;
    if (!Zooming) {
        fov += (fovTemp - fov) / 10;
        return;
    }
    if (ZoomFOVLists.empty()) return;
    // The index can also come from the slider or stored data, so it is clamped before it is used.
    const float target = ZoomFOVLists[size_t(std::clamp(IndexZoom, 0, int(ZoomFOVLists.size()) - 1))];
    // Sensitivity shrinks with the view: at a field of 20 it is 0.32 of the normal value. The look
    // controller gets it on the next frame, as its multiplier was sent before this call.
    MouseSensitiveZoom = MouseSensitive * 0.16f / 10 * target;
    fov += (target - fov) / 10;
}

// ---- follow shot --------------------------------------------------------------------------------

void Gun::followShot() {
    if (followCam) {
        // The follow camera is turned to its starting direction before it is enabled, so its first
        // picture is already right.
        if (followInitialPosition) followCam->transform().setRotation(followInitialPosition->transform().rotation());
        followCam->setEnabled(true);
    }
    if (fireGlow) fireGlow->play();
    // Further bullets of the same shot find the normal camera off and stop here, so the sequence
    // starts just once.
    if (!NormalCamera || !NormalCamera->enabled()) return;
    NormalCamera->setEnabled(false);
    if (gunCam) gunCam->setEnabled(false);
    show(firstGun, true);
    for (const auto& p : gunHideParts) show(p, false);
    ws::Log::info("Bullet Instantiated here");
    if (time) time->DoSlowotion(0.01f, 300);
    // The glide takes 0.045 s and the sequence first waits 0.0455 s, so the camera has arrived
    // before it is turned to the bullet.
    if (followCam && followCamEndPosition) ws::Tween::moveTo(followCam->object(), followCamEndPosition->transform().position(), 0.045f);
    // The frame step leaves the overlays alone while the normal camera is off, so they stay hidden
    // through the shot.
    showGraphic(crossHairOwnUse, false);
    showGraphic(simpleAim, false);
    startSequence(GunParts());
}

// Plays the follow shot in timed steps. The bullet can be destroyed during any wait, so each step
// that uses it tests it again.
ws::Sequence Gun::GunParts() {
    ws::Log::info("GunParts");
    co_await ws::waitSeconds(0.0455);
    if (bullet && followCam) {
        ws::Tween::lookTo(followCam->object(), bullet->transform().position(), 0.01f);
        // Made a child of the bullet before the launch, so the camera is carried along from the
        // first moment of flight.
        followCam->object().setParent(bullet.getOrNull(), true);
    }
    co_await ws::waitSeconds(0.0001);
    if (bullet) launch(*bullet);
    // A bullet already gone (a close shot lands within these steps) has had its slow motion
    // released: slowing down again now would never be undone.
    if (bullet) slowMotionNow(0.004f, 400);
    co_await ws::waitSeconds(0.002);
    // Looks the child up at each call rather than once, because the bullet may have vanished since
    // the last wait; a missing bullet, child or animator gives null.
    const auto machine = [this](int i) -> ws::Animator* {
        ws::SceneObject* c = bullet ? bullet->child(i) : nullptr;
        return c ? c->getComponent<ws::Animator>() : nullptr;
    };
    if (ws::Animator* a = machine(0)) a->setEnabled(true);
    co_await ws::waitSeconds(0.008);
    if (ws::Animator* a = machine(1)) a->setEnabled(true);
    co_await ws::waitSeconds(0.008);
    if (bullet) {
        // The two animated children are hidden once both have had their time.
        for (int i = 0; i < 2; ++i)
            if (ws::SceneObject* c = bullet->child(i)) c->setActive(false);
        if (bullet->find("Behind")) ws::Log::error("Find");
        else ws::Log::error("Not Found");
    }
    // From here the smoothing component steers the camera; CamReset switches it off again.
    if (followCam)
        if (auto* smooth = followCam->object().getComponent<SmoothFollow>()) smooth->setEnabled(true);
    // Time runs 25 times faster than in the launch step, though still at a tenth of normal.
    if (bullet) slowMotionNow(0.1f, 400);
    co_await ws::waitSeconds(0.004);
    // No bullet test from here on: the glow has to stop and the hidden rifle parts have to return
    // even after an early hit.
    if (fireGlow) fireGlow->stop();
    show(firstGun, false);
    for (const auto& p : gunHideParts) show(p, true);
}

void Gun::CamReset() {
    ws::Log::info("cameraReset");
    ws::Time::setTimeScale(1);
    if (followCam) {
        ws::SceneObject& cam = followCam->object();
        // The parent is set first, because the rest position and yaw below are local to the normal
        // camera.
        if (NormalCamera) cam.setParent(&NormalCamera->object(), true);
        if (auto* smooth = cam.getComponent<SmoothFollow>()) smooth->setEnabled(false);
        cam.transform().setLocalPosition(kFollowRestPosition);
        cam.transform().setLocalEulerAngles(ws::Vec3{0, kFollowRestYaw, 0});
    }
    showGraphic(simpleAim, true);
    // A player still zoomed in gets the scope overlay back in place of the plain aim mark just
    // shown.
    if (Zooming) {
        showGraphic(crossHairOwnUse, true);
        showGraphic(simpleAim, false);
    }
}

void Gun::reflect(ws::TypeBuilder<Gun>& t) {
    // Shoot asks for the delayed launch by the text "bulletOn", so the name registered here and
    // the one used there should change together.
    t.field("Active", &Gun::Active)
        .field("Bullets", &Gun::Bullets)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("FireRate", &Gun::FireRate)
        .field("KickPower", &Gun::KickPower)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("IndexZoom", &Gun::IndexZoom)
        .field("Offset", &Gun::Offset)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("MouseSensitive", &Gun::MouseSensitive)
        .field("Zooming", &Gun::Zooming)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("BulletNum", &Gun::BulletNum)
        .field("Spread", &Gun::Spread)
        .field("Clip", &Gun::Clip)
        .field("ClipSize", &Gun::ClipSize)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom)
        .field("boltout", &Gun::boltout)
        .field("timefire", &Gun::timefire)
        .field("gunState", &Gun::gunState)
        .field("audiosource", &Gun::audiosource)
        .field("fovTemp", &Gun::fovTemp)
        .field("cooldowntime", &Gun::cooldowntime)
        .field("rotationTemp", &Gun::rotationTemp)
        .field("positionTemp", &Gun::positionTemp)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("FPSmotor", &Gun::FPSmotor)
        .field("crossHairOwnUse", &Gun::crossHairOwnUse)
        .field("simpleAim", &Gun::simpleAim)
        .field("mainSlider", &Gun::mainSlider)
        .field("followCam", &Gun::followCam)
        .field("gunCam", &Gun::gunCam)
        .field("bullet", &Gun::bullet)
        .field("gunviewChk", &Gun::gunviewChk)
        .field("firstGun", &Gun::firstGun)
        .field("gunHideParts", &Gun::gunHideParts)
        .field("time", &Gun::time)
        .field("followCamEndPosition", &Gun::followCamEndPosition)
        .field("tempChk", &Gun::tempChk)
        .field("followInitialPosition", &Gun::followInitialPosition)
        .field("fireGlow", &Gun::fireGlow)
        .field("test", &Gun::test)
        .field("Sway", &Gun::Sway)
        .field("BulletDamage", &Gun::BulletDamage)
        .field("BulletSpeed", &Gun::BulletSpeed)
        .method("Shoot", &Gun::Shoot)
        .method("Reload", &Gun::Reload)
        .method("SetActive", &Gun::SetActive)
        .method("bulletOn", &Gun::bulletOn)
        .method("chkTrue", &Gun::chkTrue)
        .method("Zoom", &Gun::Zoom)
        .method("ZoomToggle", &Gun::ZoomToggle)
        .method("ZoomDelta", &Gun::ZoomDelta)
        .method("sliderValue", &Gun::sliderValue)
        .method("CamReset", &Gun::CamReset)
        .method("GunParts", &Gun::GunParts);
}

}  // namespace wildscope
