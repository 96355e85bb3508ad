// In slow motion frames far outnumber physics steps: interpolating bodies and characters moved in
// steps must glide from frame to frame instead of jumping once a step, while gameplay reads
// (Rigidbody::position, ray casts) keep the exact pose of the last step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backends/Box2DPhysics.h"
#include "engine/backends/BulletPhysics.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/EngineTypes.h"

namespace ws {
namespace {

// Walks its character forward in each physics step, as a fixed-step controller would.
class StepWalker : public Component {
public:
    void onPhysicsStep() override { object().getComponent<CharacterController>()->move({0, 0, 0.2f}); }
};

// Turns its bullet along its flight each step and notes what frame code and late-frame code see.
class FlightWatcher : public Component {
public:
    std::vector<float> frameZ, exactZ, lateZ;
    void onPhysicsStep() override {
        auto* rb = object().getComponent<Rigidbody>();
        transform().setForward(rb->velocity());
    }
    void onFrame() override {
        frameZ.push_back(transform().position().z);
        exactZ.push_back(object().getComponent<Rigidbody>()->position().z);
    }
    void onLateFrame() override { lateZ.push_back(transform().position().z); }
};

class InterpolationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        registerEngineTypes(types);
        types.add<StepWalker>("StepWalker");
        types.add<FlightWatcher>("FlightWatcher");
        engine = std::make_unique<Engine>(types);
        engine->setFixedFrameStep(1.0 / 60);
        engine->time().timeScale = 0.1f;  // a step of 0.02 s every 12 frames
        engine->addModule(std::make_unique<PhysicsModule>(createBulletPhysics(), createBox2DPhysics()));
        engine->newScene("Slow");
    }

    Rigidbody* bullet(bool interpolate) {
        SceneObject* o = engine->createObject("Bullet");
        o->addComponent<SphereCollider>()->radius = 0.05f;
        auto* rb = o->addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->interpolation = interpolate;
        rb->setVelocity({0, 0, 100});
        return rb;
    }
    /// How far `o` moves each frame over `n` frames.
    std::vector<float> steps(SceneObject& o, int n) {
        std::vector<float> out;
        float last = o.transform().position().z;
        for (int i = 0; i < n; ++i) {
            engine->frame();
            float z = o.transform().position().z;
            out.push_back(z - last);
            last = z;
        }
        return out;
    }

    TypeRegistry types;
    std::unique_ptr<Engine> engine;
};

TEST_F(InterpolationTest, InterpolatingBodyGlidesWhileGameplayReadsStayExact) {
    Rigidbody* rb = bullet(true);
    engine->frames(30);  // two steps: something to blend between
    std::vector<float> moves = steps(rb->object(), 48);
    // 100 m/s at a tenth of real time is 0.167 m a frame; without blending 2 m every 12th frame.
    for (float m : moves) EXPECT_NEAR(m, 100.0f * 0.1f / 60.0f, 0.02f);

    // The exact pose is ahead of the shown one between steps, and rays find it there.
    float shown = rb->transform().position().z, exact = rb->position().z;
    EXPECT_GT(exact, shown);
    EXPECT_LE(exact - shown, 2.0f + 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, exact - 5}, {0, 0, 1}, hit, 10));
    EXPECT_NEAR(hit.distance, 5.0f - 0.05f, 0.02f);

    // A move by the game is a teleport: shown at once, and nothing blends across the jump.
    rb->transform().setPosition({0, 0, -50});
    engine->frame();
    EXPECT_NEAR(rb->transform().position().z, -50.0f, 1e-4f);
    for (float m : steps(rb->object(), 30)) EXPECT_LT(m, 2.0f + 1e-3f);
    EXPECT_GT(rb->position().z, -50.0f);
}

TEST_F(InterpolationTest, FrameCodeReadsTheExactPoseAndLateFrameCodeTheBlend) {
    Rigidbody* rb = bullet(true);
    rb->setVelocity({0, 10, 100});  // turned along its flight by the watcher every step
    auto* watcher = rb->object().addComponent<FlightWatcher>();
    engine->frames(60);
    ASSERT_EQ(watcher->frameZ.size(), 60u);
    for (std::size_t i = 30; i < 60; ++i) {
        EXPECT_NEAR(watcher->frameZ[i], watcher->exactZ[i], 1e-3f) << i;
        EXPECT_NEAR(watcher->lateZ[i] - watcher->lateZ[i - 1], 100.0f * 0.1f / 60.0f, 0.02f) << i;
    }
    EXPECT_NEAR(rb->transform().forward().y, 10.0f / std::sqrt(10100.0f), 1e-3f);
}

TEST_F(InterpolationTest, WithoutInterpolationTheBodyJumpsOnceAStep) {
    Rigidbody* rb = bullet(false);
    engine->frames(30);
    std::vector<float> moves = steps(rb->object(), 48);
    EXPECT_EQ(std::count_if(moves.begin(), moves.end(), [](float m) { return m > 1.9f; }), 4);
    EXPECT_EQ(std::count_if(moves.begin(), moves.end(), [](float m) { return m == 0.0f; }), 44);
    EXPECT_NEAR(rb->transform().position().z, rb->position().z, 1e-4f);
}

TEST_F(InterpolationTest, CharacterMovedInStepsGlidesAndOneMovedInFramesDoesNot) {
    SceneObject* walker = engine->createObject("Walker");
    walker->transform().setPosition({0, 10, 0});
    auto* cc = walker->addComponent<CharacterController>();
    walker->addComponent<StepWalker>();
    engine->frames(30);
    for (float m : steps(*walker, 48)) EXPECT_NEAR(m, 0.2f / 12.0f, 0.005f);
    // Its capsule is where the last step put it; the object shows a blend behind it.
    Vec3 exact = engine->module<PhysicsModule>()->server().characterPosition(cc->serverCharacter());
    EXPECT_GE(exact.z + 1e-4f, walker->transform().position().z);

    walker->getComponent<StepWalker>()->setEnabled(false);
    engine->frames(24);  // the blend settles on the last step
    float settled = walker->transform().position().z;
    EXPECT_NEAR(settled, engine->module<PhysicsModule>()->server().characterPosition(cc->serverCharacter()).z, 1e-4f);
    cc->move({0, 0, 1});  // a move outside the steps shows at once and stays
    EXPECT_NEAR(walker->transform().position().z, settled + 1.0f, 1e-3f);
    engine->frames(5);
    EXPECT_NEAR(walker->transform().position().z, settled + 1.0f, 1e-3f);
}

}  // namespace
}  // namespace ws
