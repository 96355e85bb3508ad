#include "game/actioncam/ShotReplay.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_Bullet.h"

namespace wildscope {

namespace {
// The action camera keeps the view a little past the last frame, so the replay ends it itself.
constexpr float kViewMargin = 1.0f;
// Clock readings of the take and of the replay round differently; a millisecond, far below a
// frame, keeps each replayed frame on the frame recorded at the same moment.
constexpr float kClockSlack = 0.001f;

ShotPose poseOf(const ws::SceneObject& o) { return {o.transform().position(), o.transform().rotation()}; }
void place(ws::SceneObject& o, const ShotPose& p) { o.transform().setPositionAndRotation(p.position, p.rotation); }
}  // namespace

void ShotReplay::onStart() {
    if (!ActionCamera) ws::Log::error("ShotReplay: no action camera; shots are not recorded");
    if (BulletStandIn) BulletStandIn->setActive(false);
    if (ReplayButton) ReplayButton->setActive(false);
}

AS_Bullet* ShotReplay::flyingBullet() {
    // A removed bullet's object is dead at once; its components only at the end of the frame.
    auto flying = [](const AS_Bullet& b) { return b.object().alive() && b.object().activeInHierarchy() && !b.destroyed; };
    if (m_bullet && flying(*m_bullet)) return m_bullet.getOrNull();
    m_bullet = nullptr;
    for (AS_Bullet* b : ws::findObjectsOfType<AS_Bullet>())
        if (flying(*b)) {
            m_bullet = b;
            break;
        }
    return m_bullet.getOrNull();
}

void ShotReplay::record() {
    AS_ActionCamera* cam = ActionCamera.getOrNull();
    if (!cam) return;
    const float now = ws::Time::realtimeSinceStartup();
    if (!cam->InAction) {
        if (Recording && !m_take.empty()) {
            m_last = std::move(m_take);
            m_lastTarget = m_takeTarget;
            ShotFrames = int(m_last.frames.size());
            TargetParts = int(m_last.target.size());
        }
        Recording = false;
        return;
    }
    if (!Recording) {
        Recording = true;
        m_take = {};
        m_takeTarget = nullptr;
        m_startReal = now;
    }
    if (ws::SceneObject* t = cam->ObjectLookAtRoot.getOrNull()) m_takeTarget = t;
    ShotFrame f;
    f.time = now - m_startReal;
    f.camera = poseOf(cam->object());
    if (AS_Bullet* b = flyingBullet()) {
        f.bulletFlying = true;
        f.bullet = poseOf(b->object());
    }
    if (ws::SceneObject* t = m_takeTarget.getOrNull()) {
        // Its look is kept up to the frame the bullet stops: the pose at impact. A target that
        // hides its model as it dies keeps the look it had.
        if (m_take.target.empty() || (!m_take.frames.empty() && m_take.frames.back().bulletFlying))
            if (std::vector<ShotPart> parts = drawnParts(*t); !parts.empty()) m_take.target = std::move(parts);
        f.targetKnown = true;
        f.target = poseOf(*t);
    }
    f.timeScale = ws::Time::timeScale();
    m_take.frames.push_back(f);
}

void ShotReplay::show(const ShotFrame& f) {
    if (AS_ActionCamera* cam = ActionCamera.getOrNull()) {
        place(cam->object(), f.camera);
        // Its own steering, should it run, then holds the recorded pose.
        cam->cameraPosition = f.camera.position;
        cam->lookAtPosition = f.camera.position + f.camera.rotation * ws::Vec3::forward() * cam->Length;
        cam->LookAtOffset = {};
    }
    if (BulletStandIn) {
        BulletStandIn->setActive(f.bulletFlying);
        if (f.bulletFlying) place(*BulletStandIn, f.bullet);
    }
    if (!f.targetKnown) return;  // once removed, the stand-in stays where the target was last
    if (m_targetStandIn) {
        m_targetStandIn->setActive(true);
        TargetShown = true;
    }
    if (ws::SceneObject* t = shownTarget()) place(*t, f.target);
}

ws::SceneObject* ShotReplay::shownTarget() {
    if (m_lastTarget) return m_lastTarget.getOrNull();
    return m_targetStandIn.getOrNull();
}

void ShotReplay::spawnTargetStandIn() {
    ws::Engine& engine = ws::Engine::current();
    ws::SceneObject* root = engine.createObject("ReplayTarget");
    // Hidden until the first frame that knew the target; its parts have no physics or AI.
    root->setActive(false);
    for (const ShotPart& p : m_last.target) {
        ws::SceneObject* o = engine.createObject("Part", root);
        o->transform().setLocalPosition(p.local.position);
        o->transform().setLocalRotation(p.local.rotation);
        o->transform().setLocalScale(p.scale);
        auto* r = o->addComponent<ws::MeshRenderer>();
        r->materials = p.materials;
        r->setMesh(p.mesh.getOrNull());
    }
    m_targetStandIn = root;
}

void ShotReplay::Play() {
    AS_ActionCamera* cam = ActionCamera.getOrNull();
    if (Playing || m_last.empty() || !cam) {
        if (!Playing) ws::Log::warning("ShotReplay: no shot to replay");
        return;
    }
    Playing = true;
    Frame = -1;
    CameraDrift = 0;
    m_replayStarted = false;
    TargetShown = false;
    TargetDrift = 0;
    if (m_lastTarget) m_targetBefore = poseOf(*m_lastTarget);
    else if (!m_last.target.empty()) spawnTargetStandIn();
    if (SuccessPanel) SuccessPanel->setActive(false);
    cam->ActionBullet(m_last.duration() + kViewMargin);
    // Only the recorded poses move the camera; its own steering stays still.
    cam->ObjectLookAt = nullptr;
    cam->Follow = false;
    cam->CollisionEnabled = false;
}

void ShotReplay::Stop() {
    if (!Playing) return;
    Playing = false;
    if (BulletStandIn) BulletStandIn->setActive(false);
    if (m_lastTarget) place(*m_lastTarget, m_targetBefore);
    if (m_targetStandIn) ws::destroy(m_targetStandIn.getOrNull());
    m_targetStandIn = nullptr;
    TargetShown = false;
    if (AS_ActionCamera* cam = ActionCamera.getOrNull()) cam->ClearTarget();
    if (SuccessPanel) SuccessPanel->setActive(true);
}

void ShotReplay::onLateFrame() {
    if (ReplayButton && ReplayButton->activeSelf() == m_last.empty()) ReplayButton->setActive(!m_last.empty());
    if (!Playing) {
        record();
        return;
    }
    AS_ActionCamera* cam = ActionCamera.getOrNull();
    if (!cam) {
        Stop();
        return;
    }
    if (Frame >= 0) {
        const ShotFrame& shown = m_last.frames[size_t(Frame)];
        CameraDrift = std::max(CameraDrift, ws::distance(cam->object().transform().position(), shown.camera.position));
        if (TargetShown && shown.targetKnown && m_targetStandIn)
            TargetDrift = std::max(TargetDrift, ws::distance(m_targetStandIn->transform().position(), shown.target.position));
    }
    // The replay starts on the first frame drawn after the button, as the take did.
    const float now = ws::Time::realtimeSinceStartup();
    if (!m_replayStarted) {
        m_replayStarted = true;
        m_startReal = now;
    }
    const float elapsed = now - m_startReal;
    if (elapsed > m_last.duration() + kClockSlack) {
        Stop();
        return;
    }
    Frame = int(m_last.frameAt(elapsed + kClockSlack));
    show(m_last.frames[size_t(Frame)]);
}

void ShotReplay::reflect(ws::TypeBuilder<ShotReplay>& t) {
    t.field("ActionCamera", &ShotReplay::ActionCamera)
        .field("SuccessPanel", &ShotReplay::SuccessPanel)
        .field("ReplayButton", &ShotReplay::ReplayButton)
        .field("BulletStandIn", &ShotReplay::BulletStandIn)
        .field("Recording", &ShotReplay::Recording)
        .field("Playing", &ShotReplay::Playing)
        .field("ShotFrames", &ShotReplay::ShotFrames)
        .field("Frame", &ShotReplay::Frame)
        .field("CameraDrift", &ShotReplay::CameraDrift)
        .field("TargetParts", &ShotReplay::TargetParts)
        .field("TargetShown", &ShotReplay::TargetShown)
        .field("TargetDrift", &ShotReplay::TargetDrift)
        .method("Play", &ShotReplay::Play)
        .method("Stop", &ShotReplay::Stop);
}

}  // namespace wildscope
