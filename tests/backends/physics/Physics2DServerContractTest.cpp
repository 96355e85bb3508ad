// What the game relies on from every Physics2DServer, run on the null server and on the Box2D
// one: bodies fall and kinematic ones keep their velocity, sensor and solid contacts begin and end
// once (nothing for a fixture switched off between steps), and stale ids are refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/backends/Box2DPhysics.h"
#include "engine/core/Log.h"
#include "engine/physics/NullPhysics2DServer.h"

namespace ws {
namespace {

// Fifty steps of this length make one simulated second, which the expected positions and speeds
// below depend on.
constexpr float kDt = 0.02f;

struct Server2DKind {
    const char* name;
    // Called once per test through the fixture, so each test builds its own server and no bodies
    // carry over.
    std::function<std::unique_ptr<Physics2DServer>()> make;
};

class Physics2DContract : public ::testing::TestWithParam<Server2DKind> {
protected:
    // The log is static and outlives a test. SetUp runs after the members are built, so messages
    // logged while making the server are dropped too.
    void SetUp() override { Log::clear(); }
    std::vector<Contact2DEvent> stepEvents() { return p.step(kDt); }
    // Must stay declared above p: members initialise in declaration order, and p binds to the
    // object this pointer owns.
    std::unique_ptr<Physics2DServer> m_server = GetParam().make();
    Physics2DServer& p = *m_server;
};

TEST_P(Physics2DContract, DynamicBodiesFallAndKinematicOnesKeepTheirVelocity) {
    Body2DId stone = p.createBody({.type = BodyType2D::Dynamic, .position = {0, 100}});
    p.createFixture(stone, {.shape = CircleShape2D{0.5f}});
    Body2DId floater = p.createBody({.type = BodyType2D::Dynamic, .position = {10, 100}, .gravityScale = 0});
    p.createFixture(floater, {});
    Body2DId slider = p.createBody({.type = BodyType2D::Kinematic, .position = {-10, 100}});
    p.setVelocity(slider, {2, 0});
    for (int i = 0; i < 50; ++i) p.step(kDt);
    // After 1 s the exact fall is 9.81 / 2 = 4.905. Stepping that updates velocity before position
    // falls about 5.003 instead, so the tolerance of 0.15 leaves room for either kind of
    // integration.
    EXPECT_NEAR(p.bodyPosition(stone).y, 100.0f - 4.905f, 0.15f);
    EXPECT_NEAR(p.velocity(stone).y, -9.81f, 0.05f);
    EXPECT_NEAR(p.bodyPosition(floater).y, 100.0f, 1e-4f);
    // Starting at -10 and moving at 2 for 1 s gives -8; gravity must not touch a kinematic body,
    // hence the unchanged y below.
    EXPECT_NEAR(p.bodyPosition(slider).x, -8.0f, 1e-3f);
    EXPECT_NEAR(p.bodyPosition(slider).y, 100.0f, 1e-4f);
    p.setBodyTransform(slider, {3, 4}, 30);
    EXPECT_NEAR(p.bodyPosition(slider).x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.bodyAngle(slider), 30.0f, 1e-3f);
}

TEST_P(Physics2DContract, SensorSweepBeginsAndEndsOnceAndSwitchingOffSendsNothing) {
    p.setGravity({0, 0});
    // A kinematic pointer tip sweeps over a resting dynamic segment, as on the prize wheel.
    Body2DId pointer = p.createBody({.type = BodyType2D::Kinematic, .position = {-3, 0}});
    Fixture2DId tip = p.createFixture(pointer, {.shape = CircleShape2D{0.2f}, .isSensor = true, .userValue = 10});
    Body2DId segment = p.createBody({.type = BodyType2D::Dynamic, .position = {0, 0}});
    Fixture2DId wedge = p.createFixture(segment, {.shape = BoxShape2D{{0.5f, 0.5f}}, .userValue = 20});
    p.setVelocity(pointer, {5, 0});
    std::vector<Contact2DEvent> heard;
    // Sixty steps at speed 5 cover 6 units, taking the tip from x = -3 to x = 3 in moves of 0.1.
    // It starts and finishes clear of the segment, so one begin and one end are due.
    for (int i = 0; i < 60; ++i)
        for (const Contact2DEvent& e : stepEvents()) heard.push_back(e);
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].began);
    EXPECT_FALSE(heard[1].began);
    for (const Contact2DEvent& e : heard) {
        EXPECT_TRUE(e.sensor);
        // Which fixture is reported as a or b is left open, so the sum 10 + 20 is checked, and the
        // ids are accepted either way round.
        EXPECT_EQ(e.valueA + e.valueB, 30u);
        EXPECT_TRUE((e.a == tip && e.b == wedge) || (e.a == wedge && e.b == tip));
    }

    // Stopping the pointer first keeps it on the segment, so later events can come only from
    // switching the wedge off and on.
    p.setVelocity(pointer, {0, 0});
    p.setBodyTransform(pointer, {0, 0}, 0);
    ASSERT_EQ(stepEvents().size(), 1u);
    // Switched off while still overlapping: the next step must report no end event, yet switching
    // it on again must give a fresh begin.
    p.setFixtureEnabled(wedge, false);
    EXPECT_TRUE(stepEvents().empty());
    p.setFixtureEnabled(wedge, true);
    auto again = stepEvents();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].began);
}

TEST_P(Physics2DContract, FallingBodyBeginsASolidContactWithTheGround) {
    Body2DId ground = p.createBody({.position = {0, -0.5f}});
    p.createFixture(ground, {.shape = BoxShape2D{{10, 0.5f}}, .userValue = 1});
    Body2DId ball = p.createBody({.type = BodyType2D::Dynamic, .position = {0, 2}});
    p.createFixture(ball, {.shape = CircleShape2D{0.25f}, .userValue = 2});
    std::vector<Contact2DEvent> heard;
    // Stops at the first step that reports anything, so the count below covers that step alone. A
    // drop of about 2 units takes roughly 0.64 s, or 32 steps, well within the limit of 60.
    for (int i = 0; i < 60 && heard.empty(); ++i) heard = stepEvents();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].began);
    EXPECT_FALSE(heard[0].sensor);
    EXPECT_EQ(heard[0].valueA + heard[0].valueB, 3u);
    // The sign of the normal may depend on which fixture is a, so only its vertical size is
    // checked.
    EXPECT_NEAR(std::abs(heard[0].normal.y), 1.0f, 0.05f);
}

TEST_P(Physics2DContract, StaleIdsAreRefused) {
    Body2DId b = p.createBody({.type = BodyType2D::Dynamic});
    Fixture2DId f = p.createFixture(b, {});
    EXPECT_TRUE(p.contains(b) && p.contains(f));
    p.destroyBody(b);
    EXPECT_FALSE(p.contains(b));
    EXPECT_FALSE(p.contains(f));  // its fixtures went with it
    // Created right after the destroy, so a server that reuses the freed slot must still hand out
    // an id different from b.
    Body2DId c = p.createBody({.userValue = 5});
    EXPECT_NE(b, c);
    // Clears earlier messages so each count of 1 below belongs to the two stale calls alone.
    Log::clear();
    p.setVelocity(b, {1, 0});
    p.setFixtureEnabled(f, false);
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics2D: setVelocity on a destroyed body"), 1);
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics2D: setFixtureEnabled on a destroyed fixture"), 1);
    EXPECT_EQ(p.bodyUserValue(c), 5u);
}

// Every test runs once per server, and the last lambda puts the server's name in the test name, so
// a failure shows which one broke the contract.
INSTANTIATE_TEST_SUITE_P(Servers, Physics2DContract,
                         ::testing::Values(Server2DKind{"Null", [] { return std::unique_ptr<Physics2DServer>(std::make_unique<NullPhysics2DServer>()); }},
                                           Server2DKind{"Box2D", [] { return createBox2DPhysics(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws
