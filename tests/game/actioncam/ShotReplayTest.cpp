#include "game/actioncam/ShotReplay.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "tests/game/actioncam/ActionCamFixture.h"

namespace actioncam_test {
namespace {

using wildscope::ShotFrame;
using wildscope::ShotPose;
using wildscope::ShotRecording;
using wildscope::ShotReplay;

// A time before the start gives frame 0 and one past the end gives the last frame. In between the
// earlier frame holds until the next one is due: 0.3 lies between 0.25 and 0.5 and gives frame 2.
// An empty recording also answers 0, so that result alone doesn't prove a frame exists.
TEST(ShotRecordingTest, FrameAtPicksTheLastFrameNotAfterTheTime) {
    ShotRecording r;
    EXPECT_EQ(r.frameAt(1), 0u);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f}) r.frames.push_back(ShotFrame{.time = t});
    struct Case {
        float seconds;
        size_t frame;
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.05f, 0}, Case{0.1f, 1}, Case{0.3f, 2}, Case{0.5f, 3}, Case{9, 3}})
        EXPECT_EQ(r.frameAt(c.seconds), c.frame) << c.seconds;
    EXPECT_FLOAT_EQ(r.duration(), 0.5f);
}

// What a viewer sees after a frame: the camera, the bullet (or its stand-in) and the target.
struct Seen {
    ShotPose camera;
    bool bulletShown = false;
    ShotPose bullet;
    ShotPose target;
};

class ShotReplayTest : public ActionCamTest {
protected:
    // The replay component sits on the action camera's own object and gets its references before
    // the first frame, in which it starts and hides the button.
    void SetUp() override {
        ActionCamTest::SetUp();
        cam = actionCamera();
        cam->HaveAnotherTimeSytem = true;  // as in the game, where the time manager owns the time scale
        panel = make("successPanel");
        button = make("ReplayBtn");
        standIn = make("ReplayBullet");
        animal = make("Animal");
        animal->transform().setPosition({3, 0, 30});
        replay = cam->object().addComponent<ShotReplay>();
        replay->ActionCamera = cam;
        replay->SuccessPanel = panel;
        replay->ReplayButton = button;
        replay->BulletStandIn = standIn;
        engine->frames(1);
    }
    static ShotPose pose(const ws::SceneObject& o) { return {o.transform().position(), o.transform().rotation()}; }

    /// A real flight: a bullet the action camera follows, a target that walks and a slow motion
    /// in the middle. Returns what was seen after each frame of the action.
    std::vector<Seen> shoot() {
        wildscope::AS_Bullet* b = bullet({0, 1, 0}, {0, 0, 1});
        b->MuzzleVelocity = 40;
        b->LifeTime = 1;
        // The bullet ends during the action; this reference then turns false, and that is how the
        // loop below knows the bullet is no longer shown.
        ws::Ref<ws::SceneObject> flying(&b->object());
        b->setEnabled(true);
        cam->ActionBullet(2.0f);
        cam->ObjectLookAt = flying;
        cam->Follow = true;
        cam->LengthMult = 0.2f;
        cam->ObjectLookAtRoot = animal;
        std::vector<Seen> seen;
        // The limit of 200 frames ends the loop if the action never does.
        for (int i = 0; cam->InAction && i < 200; ++i) {
            // From here a frame covers half as much game time as before, so the take contains
            // frames of both kinds.
            if (i == 20) ws::Time::setTimeScale(0.5f);
            // The target moves and turns by 3 degrees before each frame, so the frame records the
            // new pose. Neighbouring frames therefore differ, and a replay that is one frame off
            // fails the comparison.
            animal->transform().setPosition(animal->transform().position() + ws::Vec3{0.05f, 0, 0.02f});
            animal->transform().setEulerAngles({0, float(i) * 3, 0});
            engine->frames(1);
            // The frame in which the action ends is not kept, which makes the number of poses here
            // equal to the recorder's ShotFrames.
            if (!cam->InAction) break;
            Seen s{pose(cam->object()), bool(flying), {}, pose(*animal)};
            if (flying) s.bullet = pose(*flying);
            seen.push_back(s);
        }
        ws::Time::setTimeScale(1);
        // One more frame at normal speed lets the end of the action be handled before the test
        // looks at the button and the recording.
        engine->frames(1);
        return seen;
    }

    wildscope::AS_ActionCamera* cam = nullptr;
    ws::SceneObject* panel = nullptr;
    ws::SceneObject* button = nullptr;
    ws::SceneObject* standIn = nullptr;
    ws::SceneObject* animal = nullptr;
    ShotReplay* replay = nullptr;
};

TEST_F(ShotReplayTest, ReplayShowsTheRecordedFlightFrameByFrameThenGivesThePanelBack) {
    EXPECT_FALSE(button->activeSelf()) << "nothing to replay yet";
    // With nothing recorded, Play() has no effect and Playing stays false.
    replay->Play();
    EXPECT_FALSE(replay->Playing);

    const std::vector<Seen> seen = shoot();
    ASSERT_GT(seen.size(), 30u);
    ASSERT_EQ(replay->ShotFrames, int(seen.size()));
    EXPECT_TRUE(button->activeSelf());
    int flyingFrames = 0;
    for (const Seen& s : seen) flyingFrames += s.bulletShown;
    EXPECT_GT(flyingFrames, 10);
    EXPECT_LT(flyingFrames, int(seen.size())) << "the bullet ends before the action";

    // The level is over: the game stands still behind the panel.
    ws::Time::setTimeScale(0);
    // Taken before Play(), because the replay moves this same animal along its recorded path and
    // has to put it back here.
    const ShotPose animalAtRest = pose(*animal);
    replay->Play();
    EXPECT_TRUE(replay->Playing);
    EXPECT_FALSE(panel->activeSelf());
    // One engine frame must show exactly one recorded frame, so step i is compared with seen[i]
    // and neither skipping nor repeating is tolerated.
    for (size_t i = 0; i < seen.size(); ++i) {
        engine->frames(1);
        ASSERT_TRUE(replay->Playing) << "frame " << i;
        EXPECT_EQ(replay->Frame, int(i));
        EXPECT_TRUE(cam->MainCamera->enabled()) << "the action camera shows the replay";
        EXPECT_EQ(pose(cam->object()), seen[i].camera) << "frame " << i;
        // The bullet's timed removal comes after the frame's late updates, where the take is
        // written, so the stand-in may still show it on the frame it goes.
        const bool removedThisFrame = !seen[i].bulletShown && i > 0 && seen[i - 1].bulletShown;
        if (!removedThisFrame) {
            EXPECT_EQ(standIn->activeSelf(), seen[i].bulletShown) << "frame " << i;
        }
        if (seen[i].bulletShown) {
            EXPECT_EQ(pose(*standIn), seen[i].bullet) << "frame " << i;
        }
        EXPECT_EQ(pose(*animal), seen[i].target) << "frame " << i;
    }
    EXPECT_EQ(replay->CameraDrift, 0.0f);
    engine->frames(2);
    EXPECT_FALSE(replay->Playing);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(standIn->activeSelf());
    EXPECT_FALSE(cam->InAction);
    EXPECT_FALSE(cam->MainCamera->enabled());
    EXPECT_EQ(pose(*animal), animalAtRest) << "the target goes back where the game left it";
    EXPECT_EQ(ws::Time::timeScale(), 0.0f);
    EXPECT_EQ(replay->ShotFrames, int(seen.size())) << "a replay is not recorded over the shot";

    // And again, as often as the player asks.
    replay->Play();
    // Three frames after a fresh start show index 2, so the second replay begins at the first
    // frame again. Stop() then has to give the panel back in the middle of the take.
    engine->frames(3);
    EXPECT_EQ(pose(cam->object()), seen[2].camera);
    replay->Stop();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(cam->InAction);
}

TEST_F(ShotReplayTest, AKilledTargetIsReplayedByAStandInOfItsRecordedPartsThatGoesAfterwards) {
    // The target draws a body and a turned, smaller head; a part switched off is not drawn.
    auto mesh = std::make_unique<ws::Mesh>();
    ws::MeshData box;
    ws::Mesh::primitive("cube", box);
    mesh->setData(box);
    auto skin = std::make_unique<ws::Material>();
    struct Part {
        const char* name;
        ws::Vec3 local;
        ws::Vec3 euler;
        float scale;
        bool drawn;
    };
    const Part parts[] = {{"Body", {0, 1, 0}, {}, 1, true}, {"Head", {0, 2, 1.5f}, {0, 40, 0}, 0.5f, true},
                          {"Hidden", {0, 3, 0}, {}, 1, false}};
    for (const Part& p : parts) {
        ws::SceneObject* o = make(p.name, animal);
        o->transform().setLocalPosition(p.local);
        o->transform().setLocalEulerAngles(p.euler);
        o->transform().setLocalScale({p.scale, p.scale, p.scale});
        auto* r = o->addComponent<ws::MeshRenderer>();
        r->materials.push_back(ws::Ref<ws::Material>(skin.get()));
        r->setMesh(mesh.get());
        r->setEnabled(p.drawn);
    }
    const std::vector<Seen> seen = shoot();
    ASSERT_GT(seen.size(), 30u);
    // Two of the three parts are recorded, since the disabled renderer is left out.
    EXPECT_EQ(replay->TargetParts, 2);
    // The game removes the killed animal before the player asks for the replay.
    ws::destroy(animal);
    engine->frames(1);
    ws::Time::setTimeScale(0);
    EXPECT_EQ(ws::findObject("ReplayTarget"), nullptr);

    replay->Play();
    for (size_t i = 0; i < seen.size(); ++i) {
        engine->frames(1);
        ASSERT_TRUE(replay->Playing) << "frame " << i;
        ws::SceneObject* standIn = ws::findObject("ReplayTarget");
        ASSERT_NE(standIn, nullptr) << "frame " << i;
        EXPECT_TRUE(standIn->activeSelf());
        EXPECT_TRUE(replay->TargetShown);
        EXPECT_EQ(pose(*standIn), seen[i].target) << "frame " << i;
        const auto drawn = standIn->getComponentsInChildren<ws::MeshRenderer>();
        ASSERT_EQ(drawn.size(), 2u);
        for (size_t k = 0; k < drawn.size(); ++k) {
            const ws::Transform& t = drawn[k]->object().transform();
            // A part's place is the target's position plus its local offset turned by the target's
            // rotation. The animal has scale 1, so the part's own scale is also its world scale.
            const ws::Vec3 want = seen[i].target.position + seen[i].target.rotation * parts[k].local;
            EXPECT_LT(ws::distance(t.position(), want), 1e-3f) << parts[k].name << " frame " << i;
            EXPECT_LT(ws::distance(t.lossyScale(), ws::Vec3{1, 1, 1} * parts[k].scale), 1e-4f) << parts[k].name;
            EXPECT_EQ(drawn[k]->drawnMesh(), mesh.get());
            ASSERT_EQ(drawn[k]->materials.size(), 1u);
            EXPECT_EQ(drawn[k]->materials[0].getOrNull(), skin.get());
        }
        const ws::Quat headTurn = seen[i].target.rotation * ws::Quat::euler(parts[1].euler);
        // A quaternion and its negative describe the same rotation, hence the absolute value. The
        // limit of 0.9999 allows an error of about 1.6 degrees.
        EXPECT_GT(std::abs(ws::dot(drawn[1]->object().transform().rotation(), headTurn)), 0.9999f) << "frame " << i;
    }
    engine->frames(2);
    EXPECT_FALSE(replay->Playing);
    EXPECT_EQ(replay->TargetDrift, 0.0f);
    EXPECT_EQ(ws::findObject("ReplayTarget"), nullptr) << "the stand-in goes with the replay";
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace actioncam_test
