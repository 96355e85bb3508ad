/*
 * Runs tweens on scene objects for a set time and checks where the object ends up, whether the
 * tween still counts as running and how often its callback came. Callbacks take two forms: a
 * lambda, or a component with a method name, for which a small counting component is registered.
 * The animation module holds the running tweens and advances them with each frame, so nothing
 * moves between calls to run.
 */
#include "AnimationFixture.h"
#include "engine/animation/Tween.h"

using namespace wstest;
using ws::Ease;
using ws::Tween;
using ws::TweenKind;
using ws::Vec3;

namespace {

/// Counts the by-name calls a tween makes.
class Arrival : public ws::Component {
public:
    int arrived = 0;
    void Arrived() { ++arrived; }
    // The method has to be registered under this name, or a tween given the text "Arrived" could
    // not find it.
    static void reflect(ws::TypeBuilder<Arrival>& t) { t.method("Arrived", &Arrival::Arrived); }
};

class TweenTest : public AnimationTest {
protected:
    void registerTypes(ws::TypeRegistry& t) override { t.add<Arrival>("Arrival"); }
    Vec3 at() const { return deer->transform().position(); }
};

// The expected values follow from the curves: at t = 0.25, EaseIn is t² = 0.0625, EaseOut is 1 -
// (1 - t)² = 0.4375 and EaseInOut is 3t² - 2t³ = 0.15625. Progress past the end, such as 7, is
// held at 1 so that an object cannot overshoot.
TEST(Ease, MapsProgressOntoTheWay) {
    const struct {
        Ease ease;
        float quarter, half;
    } cases[] = {{Ease::Linear, 0.25f, 0.5f}, {Ease::EaseIn, 0.0625f, 0.25f}, {Ease::EaseOut, 0.4375f, 0.75f}, {Ease::EaseInOut, 0.15625f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_FLOAT_EQ(ws::applyEase(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(ws::applyEase(c.ease, 0.25f), c.quarter);
        EXPECT_FLOAT_EQ(ws::applyEase(c.ease, 0.5f), c.half);
        EXPECT_FLOAT_EQ(ws::applyEase(c.ease, 1), 1);
        EXPECT_FLOAT_EQ(ws::applyEase(c.ease, 7), 1);
    }
}

TEST_F(TweenTest, MoveReachesItsEndAfterItsDurationAndCallsBackOnce) {
    deer->transform().setPosition({1, 0, 0});
    int done = 0;
    Tween::moveTo(*deer, {5, 2, 0}, 1.0f, Ease::Linear, [&] { ++done; });
    run(0.5);
    // The tween starts from where the object is: halfway from 1 to 5 is 3, and from 0 to 2 is 1.
    EXPECT_NEAR(at().x, 3, 1e-5f);
    EXPECT_NEAR(at().y, 1, 1e-5f);
    EXPECT_TRUE(Tween::isRunning(*deer, TweenKind::Move));
    run(0.5);
    EXPECT_EQ(at(), (Vec3{5, 2, 0}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tween::isRunning(*deer));
    run(0.5);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TimeScaleZeroHoldsATween) {
    Tween::moveTo(*deer, {4, 0, 0}, 1.0f);
    run(0.25);
    ws::Time::setTimeScale(0);
    // Two seconds of frames would finish the tween if it ran on unscaled time. It stays a quarter
    // of the way, at 1 of 4, and needs the remaining 0.75 s afterwards.
    run(2);
    EXPECT_NEAR(at().x, 1, 1e-5f);
    EXPECT_TRUE(Tween::isRunning(*deer));
    ws::Time::setTimeScale(1);
    run(0.75);
    EXPECT_EQ(at().x, 4);
}

TEST_F(TweenTest, ANewTweenReplacesTheRunningOneOfItsKindOnly) {
    Arrival* arrival = deer->addComponent<Arrival>();
    bool firstDone = false;
    Tween::moveTo(*deer, {8, 0, 0}, 1.0f, Ease::Linear, [&] { firstDone = true; });
    Tween::rotateTo(*deer, Vec3{0, 90, 0}, 1.0f);
    run(0.25);
    Tween::moveTo(*deer, {0, 0, 4}, 0.5f, Ease::EaseInOut, {*arrival, "Arrived"});
    // The second move took the place of the first, so what remains is one move and one rotation.
    // The replaced move's callback is dropped, not called early.
    EXPECT_EQ(module->tweens().count(), 2);
    run(0.5);
    EXPECT_EQ(at(), (Vec3{0, 0, 4}));
    EXPECT_FALSE(firstDone);
    EXPECT_EQ(arrival->arrived, 1);
    EXPECT_TRUE(Tween::isRunning(*deer, TweenKind::Rotate));
    // The rotation has run 0.75 s by now and needs this last quarter to reach its full second.
    run(0.25);
    EXPECT_LT(ws::angleBetween(deer->transform().rotation(), ws::Quat::euler(0, 90, 0)), 0.01f);
}

TEST_F(TweenTest, LookToTurnsTheForwardOntoThePoint) {
    deer->transform().setPosition({1, 0, 1});
    bool done = false;
    // From (1, 0, 1) the point lies in direction (0, 0, -10), so the forward vector must end as
    // (0, 0, -1).
    Tween::lookTo(*deer, {1, 0, -9}, 0.5f, Ease::EaseOut, [&] { done = true; });
    run(0.5);
    EXPECT_TRUE(done);
    Vec3 f = deer->transform().forward();
    EXPECT_NEAR(f.z, -1, 1e-4f);
    EXPECT_NEAR(f.x, 0, 1e-4f);
}

TEST_F(TweenTest, TweensOfADestroyedObjectAreDroppedWithoutCallbacks) {
    ws::SceneObject* doe = engine->createObject("Doe");
    bool called = false;
    Tween::moveTo(*doe, {3, 0, 0}, 1.0f, Ease::Linear, [&] { called = true; });
    Arrival* arrival = deer->addComponent<Arrival>();
    Tween::moveTo(*body, {1, 1, 1}, 0.5f, Ease::Linear, {*arrival, "Arrived"});
    run(0.25);
    engine->destroy(doe);
    engine->destroy(arrival);
    // Long enough for both tweens to have ended: 0.75 s were left of the doe's and 0.25 s of
    // Body's.
    run(1);
    EXPECT_FALSE(called);
    EXPECT_EQ(module->tweens().count(), 0);
    EXPECT_EQ(body->transform().position(), (Vec3{1, 1, 1}));  // the tween itself ran; only its callback went
    EXPECT_TRUE(ws::Log::lines().empty());
}

}  // namespace
