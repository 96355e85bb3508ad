/*
 * Checks the two ways a shot is judged before it lands: the aim display, which colours the
 * crosshair and names the zone under it, and the look-ahead rays on a moving object, which slow
 * the game near a target. Both work with the shared flag follow::followChk: aiming at a zone sets
 * it, and the look-ahead runs only while it is set and clears it on scenery. The fixture places a
 * head, a body and a rock so that a ray from the origin meets one of them at a time.
 */
#include "engine/ui/Graphic.h"
#include "game/actioncam/Hit_Body.h"
#include "game/actioncam/Hit_Head.h"
#include "game/actioncam/bulletDetector.h"
#include "game/actioncam/bulletRayHit1.h"
#include "game/actioncam/bulletRayHit2.h"
#include "game/actioncam/camRAy.h"
#include "game/levelplay/TimeManager.h"
#include "tests/game/actioncam/ActionCamFixture.h"

namespace actioncam_test {
namespace {

using wildscope::follow;

class ShotDetectionTest : public ActionCamTest {
protected:
    // The walls are 6 units wide, so the head spans x from -13 to -7, the rock -3 to 3 and the
    // body 7 to 13. A ray to the head passes z = 20 at x = -6.7, clear of the rock. The time
    // manager is handed to the detector but disabled, so its own updates don't run in these tests.
    void SetUp() override {
        ActionCamTest::SetUp();
        ws::SceneObject* head = wall("Head", 30, 0.5f, "Head");
        head->transform().setPosition({-10, 0, 30});
        head->addComponent<wildscope::Hit_Head>();
        ws::SceneObject* body = wall("Body", 30, 0.5f);
        body->transform().setPosition({10, 0, 30});
        body->addComponent<wildscope::Hit_Body>();
        wall("Rock", 20, 0.5f, "Rock");
        auto* tm = make("TimeManager")->addComponent<wildscope::TimeManager>();
        tm->setEnabled(false);
        make("Detector")->addComponent<wildscope::bulletDetector>()->time = tm;
        engine->frames(1);
    }
    /// Turns `o` at the origin to face the point.
    static void face(ws::SceneObject& o, ws::Vec3 p) { o.transform().setForward(p.normalized()); }
};

TEST_F(ShotDetectionTest, AimDisplayGreenWithZoneOnTargetsRedOnSceneryKeptOnSky) {
    ws::SceneObject* ray = make("FPSCamera");
    auto* aim = ray->addComponent<wildscope::camRAy>();
    aim->simpleAim = make("simpleAim")->addComponent<ws::Image>();
    aim->showDistance = textObject("showDistance");
    aim->BodyDetectiontext = textObject("BodyDetectiontext");
    struct Case {
        ws::Vec3 at;
        bool green;
        const char* zone;     // shown, or nullptr when hidden
        const char* distance;
        bool lock;
    };
    // The rows run in order on one aim object and must stay so: both sky rows expect the state
    // left by the row above. The lock starts false, is set by the first row and is not cleared by
    // scenery.
    const Case cases[] = {
        {{-10, 0, 30}, true, "HEAD", "32M", true},
        {{0, 100, 1}, true, "HEAD", "32M", true},  // empty sky keeps the last state
        {{0, 0, 20}, false, nullptr, nullptr, true},  // scenery: red, the lock stays as it was
        {{0, 100, 1}, false, nullptr, nullptr, true},
        {{10, 0, 30}, true, "BODY", "32M", true},
    };
    for (const Case& c : cases) {
        // The sky point (0, 100, 1) is almost straight up, so that ray passes over the walls,
        // which reach only 3 units high.
        face(*ray, c.at);
        engine->frames(1);
        EXPECT_EQ(aim->simpleAim->color == ws::Color::green(), c.green) << c.at.x << "," << c.at.y;
        EXPECT_EQ(aim->simpleAim->color == ws::Color::red(), !c.green);
        EXPECT_EQ(aim->BodyDetectiontext->object().activeSelf(), c.zone != nullptr);
        if (c.zone) {
            EXPECT_EQ(aim->BodyDetectiontext->text, c.zone);
        }
        if (c.distance) {
            EXPECT_EQ(aim->showDistance->text, c.distance);
        }
        EXPECT_EQ(follow::followChk, c.lock);
    }
}

TEST_F(ShotDetectionTest, LookAheadSlowsTheGameOnTargetsAndCancelsOnScenery) {
    struct Case {
        bool locked;
        ws::Vec3 at;
        float scale;       // time scale after one physics step
        bool lockAfter;
    };
    // The second row needs the lock set beforehand, since otherwise it could not show that scenery
    // clears it.
    const Case cases[] = {
        {true, {-10, 0, 30}, 0.05f, true},   // within 40 and 10 (both run; the 10-unit ray sets it last or first)
        {true, {0, 0, 20}, 1, false},        // scenery cancels the follow
        {false, {-10, 0, 30}, 1, false},     // unlocked: nothing runs
    };
    for (const Case& c : cases) {
        // The first row leaves the game slowed, so scale and physics step are reset for each row.
        ws::Time::setTimeScale(1);
        ws::Time::setFixedDeltaTime(0.02f);
        follow::followChk = c.locked;
        ws::SceneObject* rider = make("Rider");
        // Close enough for both rays: start 5 units short of the point.
        const ws::Vec3 dir = c.at.normalized();
        rider->transform().setPosition(c.at - dir * 5.5f);
        rider->transform().setForward(dir);
        rider->addComponent<wildscope::bulletRayHit1>();
        auto* near = rider->addComponent<wildscope::bulletRayHit2>();
        // At 60 frames a second one frame lasts 0.0167 seconds, less than a physics step of 0.02;
        // two frames make room for one.
        engine->frames(2);
        if (c.scale == 1) {
            EXPECT_EQ(ws::Time::timeScale(), 1);
        } else {
            // Both rays reach the target and each writes its own scale, so the result depends on
            // which ran last and either value is accepted.
            EXPECT_TRUE(ws::Time::timeScale() == 0.05f || ws::Time::timeScale() == 0.01f) << ws::Time::timeScale();
        }
        EXPECT_EQ(follow::followChk, c.lockAfter);
        EXPECT_EQ(near->hitTarget, c.locked && c.lockAfter);
        // The rider has to be gone before the next row, or its rays would go on changing the
        // shared lock and time scale.
        ws::destroy(rider);
        engine->frames(1);
    }
}

}  // namespace
}  // namespace actioncam_test
