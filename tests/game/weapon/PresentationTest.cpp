// The weapon's presentation pieces: the showroom camera and the casings.
#include <fstream>
#include <iterator>

#include "engine/animation/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "game/weapon/CameraLookSc.h"
#include "game/weapon/ShellDrop.h"
#include "game/weapon/WeaponFixture.h"

namespace weapon_test {
namespace {

using wildscope::CameraLookSc;

// Wires a CameraLookSc by hand instead of through scene data. The part and its look point are
// children of the turntable, so they swing round with it while it spins; the two target objects
// stand outside it and are placed by the component. The frame at the end of SetUp lets the
// component start before a test body runs.
class ShowroomTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        turntable = engine->createObject("Turntable");
        part = engine->createObject("ScopePoint", turntable);
        part->transform().setLocalPosition({0.2f, 0.3f, -1});
        look = engine->createObject("ScopeLook", turntable);
        look->transform().setLocalPosition({0.2f, 0.1f, 0});
        ws::SceneObject* cam = engine->createObject("InspectCam");
        cam->transform().setPosition({0, 0, -2});
        inspect = cam->addComponent<CameraLookSc>();
        inspect->gun = turntable;
        inspect->scope = part;
        inspect->scopeLook = look;
        inspect->targetPos = engine->createObject("TargetPos");
        inspect->targetLook = engine->createObject("TargetLook");
        engine->frame();
    }
    // Euler angles wrap at a full turn, so the tests compare two readings with deltaAngle rather
    // than by subtraction.
    float yaw() const { return turntable->transform().eulerAngles().y; }

    ws::SceneObject* turntable = nullptr;
    ws::SceneObject* part = nullptr;
    ws::SceneObject* look = nullptr;
    CameraLookSc* inspect = nullptr;
};

TEST_F(ShowroomTest, ADragToTheLeftReversesTheSpinForGood) {
    float before = yaw();
    engine->frames(30);
    EXPECT_LT(ws::math::deltaAngle(before, yaw()), 0);  // idle spin: -10 degrees a second
    ws::Input::state().setMouseButton(0, true);
    ws::Input::state().setAxisOverride("Mouse X", -3);
    engine->frame();
    ws::Input::state().clearAxisOverride("Mouse X");
    ws::Input::state().setMouseButton(0, false);
    // This frame runs with the button up and the axis released, so the spin measured below is the
    // idle one and not the drag.
    engine->frame();
    EXPECT_EQ(inspect->speed, -1);
    before = yaw();
    engine->frames(30);
    EXPECT_GT(ws::math::deltaAngle(before, yaw()), 0);
    // Half a second at 10 degrees a second is 5 degrees, now in the positive direction.
    EXPECT_NEAR(ws::math::deltaAngle(before, yaw()), 5, 0.1);
}

TEST_F(ShowroomTest, ACloseUpFliesToItsPartAndBackReturnsToTheTurntable) {
    inspect->scopeFun();
    EXPECT_FALSE(inspect->rotate);
    // The target takes the part's position when the close-up starts. It stays right only because
    // the turntable stops; a turning rifle would carry the part away from it.
    EXPECT_EQ(inspect->targetPos->transform().position(), part->transform().position());
    const float spin = yaw();
    engine->frames(240);
    EXPECT_EQ(yaw(), spin);  // the rifle holds still for the close-up
    EXPECT_LT((inspect->transform().position() - part->transform().position()).length(), 0.01f);
    inspect->Back();
    EXPECT_TRUE(inspect->rotate);
    EXPECT_TRUE(ws::Tween::isRunning(inspect->object(), ws::TweenKind::Move));
    // 130 frames are about 2.2 s, within which the return move has to finish.
    engine->frames(130);
    EXPECT_LT((inspect->transform().position() - ws::Vec3{0, 0, -2}).length(), 1e-3f);
}

class CasingTest : public WeaponTest {
protected:
    CasingTest() {
        // The generated clink; the silent server only records what played.
        std::ifstream in(std::string(WS_BINARY_DIR) + "/content/sounds/shell_clink_0.wav", std::ios::binary);
        // The map is filled in the constructor because GameWorld::SetUp writes it to the content
        // folder before it creates the engine.
        files["sounds/clink.wav"] = std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(CasingTest, EveryBounceClinksAndLeavesAnEffect) {
    ws::SceneObject* fx = engine->createObject("Spark");
    // The inactive object is only the template; the counts below look for its clones by their own
    // name.
    fx->setActive(false);
    ws::SceneObject* shell = engine->createObject("Casing");
    auto* source = shell->addComponent<ws::AudioSource>();
    source->playOnAwake = false;
    auto* drop = shell->addComponent<wildscope::ShellDrop>();
    drop->Sounds.emplace_back(engine->assets().load<ws::AudioClip>("clink"));
    ASSERT_TRUE(drop->Sounds.front());
    drop->ParticleHit = fx;
    engine->frame();
    // Clearing after the first frame keeps anything played at start-up out of the count.
    audio->server().clearPlayHistory();
    // The handler is called directly, with no physics. Three hits inside one frame must still give
    // three separate sounds and three effects.
    for (int i = 0; i < 3; ++i) drop->onCollisionEnter(ws::Collision{});
    engine->frame();
    EXPECT_EQ(audio->server().playHistory().size(), 3u);
    EXPECT_EQ(engine->findAllNamed("Spark(Clone)").size(), 3u);
    ws::Time::setTimeScale(0.1f);
    engine->frame();
    EXPECT_FLOAT_EQ(source->pitch, 0.1f);  // no floor for casings
    // At full speed 200 frames are 3.33 s of game time; at the scale of 0.1 they would be only
    // 0.33 s.
    ws::Time::setTimeScale(1);
    engine->frames(200);  // the effects go after 3 s
    EXPECT_EQ(engine->findAllNamed("Spark(Clone)").size(), 0u);
}

}  // namespace
}  // namespace weapon_test
