// Records every action of the action camera and replays the last one on request. While the action
// camera is in action it writes down, each rendered frame, the bullet's pose, the camera's pose,
// the target's pose and the time scale; when the action ends that take becomes the last shot.
// Play hides the success panel, takes the view with the action camera and, by real time (the game
// is paused behind the panel), puts the camera, a stand-in bullet and the target where they were
// in each recorded frame. A killed target is gone by then, so a stand-in drawn from its recorded
// parts takes its place for the replay. At the end the target is put back (or its stand-in
// removed), the view given back and the panel shown again. The replay button shows only while
// there is a shot to replay.
// Depends on AS_ActionCamera, AS_Bullet.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/actioncam/ShotRecording.h"

namespace ws {
template <class T>
class TypeBuilder;
}

namespace wildscope {

class AS_ActionCamera;
class AS_Bullet;

class ShotReplay : public ws::Component {
public:
    ws::Ref<AS_ActionCamera> ActionCamera;
    /// Hidden during the replay, shown again after it.
    ws::Ref<ws::SceneObject> SuccessPanel;
    ws::Ref<ws::SceneObject> ReplayButton;
    /// Shown where the bullet flew; has no physics of its own.
    ws::Ref<ws::SceneObject> BulletStandIn;

    // State, readable by play scripts.
    bool Recording = false;
    bool Playing = false;
    /// Frames in the last shot.
    int ShotFrames = 0;
    /// The recorded frame last shown.
    int Frame = -1;
    /// Largest distance, over the replay, between where the camera ended a frame and its recorded
    /// position: anything else moving the camera shows here.
    float CameraDrift = 0;
    /// Drawn parts recorded of the last shot's target.
    int TargetParts = 0;
    /// The target's stand-in shows this frame.
    bool TargetShown = false;
    /// As CameraDrift, for the target's stand-in.
    float TargetDrift = 0;

    void onStart() override;
    void onLateFrame() override;

    /// Replays the last shot; does nothing without one or while one plays.
    void Play();
    /// Ends a running replay at once.
    void Stop();

    const ShotRecording& lastShot() const { return m_last; }

    static void reflect(ws::TypeBuilder<ShotReplay>& t);

private:
    void record();
    void show(const ShotFrame& f);
    AS_Bullet* flyingBullet();
    void spawnTargetStandIn();
    /// The real target while it exists, else the stand-in (if any).
    ws::SceneObject* shownTarget();

    ShotRecording m_take;
    ShotRecording m_last;
    float m_startReal = 0;
    bool m_replayStarted = false;
    ws::Ref<AS_Bullet> m_bullet;
    /// The target of the last shot and its pose before the replay moved it.
    ws::Ref<ws::SceneObject> m_takeTarget;
    ws::Ref<ws::SceneObject> m_lastTarget;
    ShotPose m_targetBefore;
    ws::Ref<ws::SceneObject> m_targetStandIn;
};

}  // namespace wildscope
