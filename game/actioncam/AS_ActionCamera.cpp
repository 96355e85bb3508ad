/*
 * Runs the bullet camera: it takes the screen from the other cameras for a set time, follows or
 * watches a point, keeps clear of walls and ground, and bends the time scale. Presets drive it
 * through calls such as ActionBullet, SetPosition and Slowmotion, which mostly store goals and
 * start times. Physics steps then move the camera towards its goal, and onFrame eases time and
 * ends the action. Both clocks use real time, so slow motion does not stretch them.
 */
#include "game/actioncam/AS_ActionCamera.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/actioncam/AS_ActionPreset.h"
#include "game/actioncam/AS_BulletHiter.h"

namespace wildscope {

namespace {
constexpr float kGroundRay = 1.0f;
constexpr float kGroundClearance = 1.0f;
constexpr float kMinDistance = 0.01f;
// Each frame the time scale closes half the gap to its target.
constexpr float kEase = 0.5f;

// Every camera of the scene, switched on or off, in listing order.
std::vector<ws::Ref<ws::Camera>> listCameras() {
    std::vector<ws::Ref<ws::Camera>> out;
    for (ws::Camera* c : ws::findObjectsOfType<ws::Camera>(true)) out.emplace_back(c);
    return out;
}

ws::AudioListener* listenerOf(const ws::Camera& c) { return c.object().getComponent<ws::AudioListener>(); }
}

void AS_ActionCamera::onCreate() {
    // Guarantees that onStart finds a camera on this object.
    if (!object().getComponent<ws::Camera>()) object().addComponent<ws::Camera>();
}

void AS_ActionCamera::onStart() {
    instance = this;
    for (auto& p : ActionPresets)
        if (p) p->Initialize();
    MainCamera = object().getComponent<ws::Camera>();
    // Kept from before any slow motion, because onFrame scales the physics step from this value
    // and not from the current one.
    initialFixedTimeStep = ws::Time::fixedDeltaTime();
    // Starting the goal at the present place keeps the first physics steps from dragging the
    // camera elsewhere.
    cameraPosition = transform().position();
}

AS_ActionPreset* AS_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    const int count = int(ActionPresets.size());
    const int r = ws::Random::range(0, count);
    // PresetIndex counts only when RandomIndex is off and the index is in range. With three
    // presets, 2 picks the last, while 3 or -1 falls back to the random draw. The result may be
    // null for an empty list or a lost reference.
    const int pick = (!RandomIndex && PresetIndex >= 0 && PresetIndex < count) ? PresetIndex : r;
    return ActionPresets[size_t(pick)].getOrNull();
}

// Calling it again during an action restarts the clock with the new duration; the cameras are not
// taken over a second time.
void AS_ActionCamera::ActionBullet(float actionduration) {
    TimeDuration = actionduration;
    m_timeTemp = ws::Time::realtimeSinceStartup();
    CollisionEnabled = true;
    setTarget();
}

void AS_ActionCamera::setTarget() {
    InAction = true;
    // Has to come first: it switches off the listed cameras, this one included, and the next lines
    // turn this camera and its listener back on.
    CameraActive();
    if (MainCamera) MainCamera->setEnabled(true);
    if (auto* l = object().getComponent<ws::AudioListener>()) l->setEnabled(true);
}

void AS_ActionCamera::CameraActive() {
    // A second takeover would record the cameras as already off, and the restore would then leave
    // them dark.
    if (cameraTemp) return;
    m_cams = listCameras();
    m_cameraEnabledTemp.assign(m_cams.size(), false);
    m_audiolistenerEnabledTemp.assign(m_cams.size(), false);
    for (size_t i = 0; i < m_cams.size(); ++i) {
        ws::Camera& c = *m_cams[i];
        m_cameraEnabledTemp[i] = c.enabled();
        if (auto* l = listenerOf(c)) {
            m_audiolistenerEnabledTemp[i] = l->enabled();
            l->setEnabled(false);
        }
        c.setEnabled(false);
    }
    cameraTemp = true;
}

void AS_ActionCamera::CameraRestore() {
    if (!cameraTemp) return;
    cameraTemp = false;
    // Each camera taken over gets its own switch back, matched by identity: cameras made or
    // removed during the sequence (a dead body's, an effect's) must not leave this one on top.
    for (size_t i = 0; i < m_cams.size(); ++i) {
        ws::Camera* c = m_cams[i].getOrNull();
        if (!c) continue;
        c->setEnabled(m_cameraEnabledTemp[i]);
        if (auto* l = listenerOf(*c)) l->setEnabled(m_audiolistenerEnabledTemp[i]);
    }
}

// Resets the action and returns the cameras, but not the time scale. onFrame calls it on every
// frame once the duration is over, so Follow or a look-at object set outside a running action
// lasts only until then.
void AS_ActionCamera::ClearTarget() {
    Follow = InAction = Detected = HitTarget = false;
    ObjectFollowing = nullptr;
    ObjectLookAtRoot = nullptr;
    ObjectLookAt = nullptr;
    LengthMult = 1;
    m_lengthCast = 0;
    LookAtOffset = {};
    CameraOffset = {};
    CameraRestore();
}

void AS_ActionCamera::moveCamera(ws::Vec3 p) { transform().setPosition(p); }

void AS_ActionCamera::SetPosition(ws::Vec3 position, bool blend) {
    cameraPosition = position;
    if (!blend) moveCamera(position);
}

// Backs off from the point along the current view direction. With Length 4, LengthMult 0.5 and no
// offset, a camera facing +z and a point at z = 10 ends up at z = 8. CameraOffset is multiplied by
// the distance here, whereas updatePosition adds it unscaled.
void AS_ActionCamera::SetPositionDistance(ws::Vec3 position, bool blend) {
    m_lengthCast = Length * LengthMult;
    cameraPosition = position + (-transform().forward() + CameraOffset) * m_lengthCast;
    if (!blend) moveCamera(cameraPosition);
}

void AS_ActionCamera::SetLookAtPosition(ws::Vec3 pos) {
    lookAtPosition = pos;
    // Otherwise updatePosition would replace the point with that object's position.
    ObjectLookAt = nullptr;
}

void AS_ActionCamera::Slowmotion(float timescale, float slowduration) {
    m_timeScaleTarget = timescale;
    m_timeSetByASK = true;
    SlowTimeDuration = slowduration;
    m_slowtimeTemp = ws::Time::realtimeSinceStartup();
}

void AS_ActionCamera::SlowmotionNow(float timescale, float slowduration) {
    Slowmotion(timescale, slowduration);
    ws::Time::setTimeScale(timescale);
}

void AS_ActionCamera::SlowmotionOnce(float timescale, float slowduration) {
    // Repeated calls with the same scale do not restart the slow-motion clock.
    if (m_timeScaleTarget != timescale) Slowmotion(timescale, slowduration);
}

// Leaves the slow-motion clock as it is; if that has already run out, the next frame sets the
// target back to 1.
void AS_ActionCamera::TimeSet(float scale) {
    m_timeSetByASK = true;
    m_timeScaleTarget = scale;
}

void AS_ActionCamera::TimeSetNow(float scale) {
    TimeSet(scale);
    ws::Time::setTimeScale(scale);
}

ws::Vec3 AS_ActionCamera::Direction(ws::Vec3 point1, ws::Vec3 point2) { return (point1 - point2).normalized(); }

void AS_ActionCamera::onPhysicsStep() {
    // Moves with the wall result of the previous step, then checks again from the new place for
    // the next one.
    updatePosition();
    checkCollision();
}

void AS_ActionCamera::updatePosition() {
    ws::Transform& t = transform();
    if (onWallCollision) {
        // Against a wall the camera snaps to the shortened distance, since blending would leave it
        // inside the wall for a while.
        cameraPosition = lookAtPosition - t.forward() * m_lengthCast;
        t.setPosition(cameraPosition);
    } else {
        t.setPosition(ws::lerp(t.position(), cameraPosition, Damping));
    }
    const ws::Vec3 aim = lookAtPosition + LookAtOffset;
    // Aiming at its own position would give no direction, so the old rotation stays.
    if ((aim - t.position()).sqrLength() > 1e-10f) t.lookAt(aim, ws::Vec3::up());
    if (ObjectLookAt) lookAtPosition = ObjectLookAt->transform().position();
    if (Follow) cameraPosition = lookAtPosition - t.forward() * m_lengthCast + CameraOffset;
    // Back to full length after use; checkCollision shortens it again if the wall is still there.
    m_lengthCast = Length * LengthMult;
}

void AS_ActionCamera::checkCollision() {
    onWallCollision = false;
    ws::Transform& t = transform();
    const ws::Vec3 from = lookAtPosition + LookAtOffset;
    float d = ws::distance(from, t.position());
    if (d <= 0) d = kMinDistance;
    // The ray reaches no farther than Length plus ColliderOffset: with Length 5 and offset 0.5, a
    // camera 3 units off casts 3.5, one 8 units off casts 5.5.
    const float c = std::min(d, Length);
    if (InAction) {
        ws::RaycastHit hit;
        if (ws::Physics::raycast(from, -t.forward(), hit, c + ColliderOffset) && hit.collider) {
            const ws::SceneObject& o = hit.collider->object();
            // The camera itself, the ignored layer and bullet targets do not count as walls; a
            // target would otherwise pull the camera into itself.
            if (&o != &object() && o.layer() != IgnoreCameraLayer && !o.getComponent<AS_BulletHiter>()) {
                m_lengthCast = hit.distance;
                onWallCollision = true;
            }
        }
        if (ws::Physics::raycast(t.position(), ws::Vec3::down(), hit, kGroundRay) && hit.collider) {
            const ws::SceneObject& o = hit.collider->object();
            // Raises the goal and not the camera, so the lift is blended in: ground at height 2
            // gives a goal height of 3.
            if (&o != &object() && o.layer() != IgnoreCameraLayer) cameraPosition.y = hit.point.y + kGroundClearance;
        }
    }
    if (!CollisionEnabled) onWallCollision = false;
}

void AS_ActionCamera::onFrame() {
    const float now = ws::Time::realtimeSinceStartup();
    if (m_timeSetByASK || !HaveAnotherTimeSytem) {
        const float ts = ws::Time::timeScale();
        // True if the scale is still exactly what this camera wrote last, meaning nobody else has
        // set it since.
        const bool untouched = ts == m_written;
        // Halves the gap each frame: from 1 towards 0.2 it runs 0.6, 0.4, 0.3.
        float next = ts + (m_timeScaleTarget - ts) * kEase;
        if (now >= m_slowtimeTemp + SlowTimeDuration) {
            m_timeScaleTarget = 1;
            m_timeSetByASK = false;
            // The other owner gave the time back when the bullet ended, before this slow motion
            // ran out; left here the game would stay slow, so what nobody else has changed since
            // goes back to full speed.
            if (HaveAnotherTimeSytem && untouched) next = 1;
        }
        ws::Time::setTimeScale(next);
        // The physics step shrinks with time, so slow motion stays smooth: 0.02 at scale 0.5
        // becomes 0.01.
        ws::Time::setFixedDeltaTime(initialFixedTimeStep * next);
        m_written = next;
    }
    if (now >= m_timeTemp + TimeDuration) ClearTarget();
    // Holds the recorded cameras off in case something else switched one on during the action.
    if (cameraTemp)
        for (auto& c : m_cams)
            if (c && c.getOrNull() != MainCamera.getOrNull()) c->setEnabled(false);
    if (MainCamera && SpotLight) SpotLight->setEnabled(MainCamera->enabled());
}

// Lists running state such as InAction beside the tuning values, and makes the action and time
// methods reachable by name. Renaming a string changes the name outside users must give.
void AS_ActionCamera::reflect(ws::TypeBuilder<AS_ActionCamera>& t) {
    t.field("ActionPresets", &AS_ActionCamera::ActionPresets)
        .field("PresetIndex", &AS_ActionCamera::PresetIndex)
        .field("RandomIndex", &AS_ActionCamera::RandomIndex)
        .field("TimeDuration", &AS_ActionCamera::TimeDuration)
        .field("SlowTimeDuration", &AS_ActionCamera::SlowTimeDuration)
        .field("Length", &AS_ActionCamera::Length)
        .field("LengthMult", &AS_ActionCamera::LengthMult)
        .field("Damping", &AS_ActionCamera::Damping)
        .field("IgnoreCameraLayer", &AS_ActionCamera::IgnoreCameraLayer)
        .field("ColliderOffset", &AS_ActionCamera::ColliderOffset)
        .field("CollisionEnabled", &AS_ActionCamera::CollisionEnabled)
        .field("HaveAnotherTimeSytem", &AS_ActionCamera::HaveAnotherTimeSytem)
        .field("SpotLight", &AS_ActionCamera::SpotLight)
        .field("Raduis", &AS_ActionCamera::Raduis)
        .field("TimeChangeSpeed", &AS_ActionCamera::TimeChangeSpeed)
        .field("ObjectLookAt", &AS_ActionCamera::ObjectLookAt)
        .field("ObjectFollowing", &AS_ActionCamera::ObjectFollowing)
        .field("ObjectLookAtRoot", &AS_ActionCamera::ObjectLookAtRoot)
        .field("PositionHit", &AS_ActionCamera::PositionHit)
        .field("InAction", &AS_ActionCamera::InAction)
        .field("Detected", &AS_ActionCamera::Detected)
        .field("HitTarget", &AS_ActionCamera::HitTarget)
        .field("Follow", &AS_ActionCamera::Follow)
        .field("CameraOffset", &AS_ActionCamera::CameraOffset)
        .field("cameraPosition", &AS_ActionCamera::cameraPosition)
        .field("LookAtOffset", &AS_ActionCamera::LookAtOffset)
        .field("lookAtPosition", &AS_ActionCamera::lookAtPosition)
        .field("onWallCollision", &AS_ActionCamera::onWallCollision)
        .field("cameraTemp", &AS_ActionCamera::cameraTemp)
        .field("MainCamera", &AS_ActionCamera::MainCamera)
        .method("setTarget", &AS_ActionCamera::setTarget)
        .method("CameraActive", &AS_ActionCamera::CameraActive)
        .method("CameraRestore", &AS_ActionCamera::CameraRestore)
        .method("ClearTarget", &AS_ActionCamera::ClearTarget)
        .method("ActionBullet", &AS_ActionCamera::ActionBullet)
        .method("TimeSet", &AS_ActionCamera::TimeSet)
        .method("TimeSetNow", &AS_ActionCamera::TimeSetNow)
        .method("Slowmotion", &AS_ActionCamera::Slowmotion)
        .method("SlowmotionNow", &AS_ActionCamera::SlowmotionNow)
        .method("SlowmotionOnce", &AS_ActionCamera::SlowmotionOnce);
}

}  // namespace wildscope
