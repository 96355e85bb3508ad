/*
 * Exercises the navigation server that works without a mesh: agents go straight to their
 * destination at constant speed, and path queries answer with the straight line. Only random
 * points need baked geometry. Time passes through update alone, so each expected position is speed
 * times the steps taken.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/navigation/NullNavigation.h"

namespace ws {
namespace {

TEST(NullNavigation, AgentsWalkStraightAtTheirSpeedAndStopShort) {
    auto nav = createNullNavigation();
    NavAgentParams p;
    p.speed = 2;
    p.stoppingDistance = 1;
    p.angularSpeed = 90;
    NavAgentId id = nav->addAgent({0, 0, 0}, p);
    ASSERT_TRUE(nav->setDestination(id, {10, 0, 0}));
    EXPECT_FLOAT_EQ(nav->remainingDistance(id), 10);
    // One second at speed 2 moves the agent 2 m.
    for (int i = 0; i < 10; ++i) nav->update(0.1f);
    NavAgentState s = nav->agentState(id);
    EXPECT_NEAR(s.position.x, 2, 1e-4f);
    EXPECT_NEAR(s.velocity.x, 2, 1e-4f);
    EXPECT_NEAR(s.heading, 90, 1e-3f);  // turned from 0 to +x at 90 deg/s
    // Ten more seconds are plenty: the agent halts at 10 - 1 = 9. Remaining distance is measured
    // to the destination itself, so it stays at 1 and doesn't reach 0.
    for (int i = 0; i < 100; ++i) nav->update(0.1f);
    s = nav->agentState(id);
    EXPECT_NEAR(s.position.x, 9, 1e-4f);
    EXPECT_EQ(s.velocity, Vec3{});
    EXPECT_NEAR(nav->remainingDistance(id), 1, 1e-4f);

    nav->setStopped(id, true);
    // A stopped agent still accepts a destination and starts toward it once released: 0.5 s at
    // speed 2 gives 1 m along z.
    ASSERT_TRUE(nav->setDestination(id, {9, 0, 5}));
    nav->update(0.5f);
    EXPECT_NEAR(nav->agentState(id).position.z, 0, 1e-4f);
    nav->setStopped(id, false);
    nav->update(0.5f);
    EXPECT_NEAR(nav->agentState(id).position.z, 1, 1e-4f);
}

TEST(NullNavigation, DisabledAgentsRefuseDestinationsAndQueriesAnswer) {
    Log::clear();
    auto nav = createNullNavigation();
    NavAgentId id = nav->addAgent({1, 2, 3}, {});
    nav->setAgentEnabled(id, false);
    EXPECT_FALSE(nav->setDestination(id, {5, 0, 5}));
    // Refused again, but the warning is logged only once, so a call repeated each frame doesn't
    // flood the log.
    EXPECT_FALSE(nav->setDestination(id, {5, 0, 5}));
    EXPECT_EQ(Log::count(LogLevel::Warning, "Navigation: agent 1 is disabled; destination ignored"), 1);
    nav->update(1);
    EXPECT_EQ(nav->agentState(id).position, Vec3(1, 2, 3));
    nav->removeAgent(id);
    EXPECT_FALSE(nav->agentState(id).valid);

    NavPath path;
    ASSERT_TRUE(nav->calculatePath({0, 0, 0}, {3, 0, 4}, path));
    // Legs of 3 and 4 give a straight path of 5.
    EXPECT_FLOAT_EQ(path.length(), 5);
    Vec3 p;
    EXPECT_FALSE(nav->randomPoint(p));  // nothing baked
    NavBakeInputs in;
    in.addMesh({{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, {0, 1, 2}, true);
    // The box stands where x + z is near 100, so a point taken from it would break the bound of 10
    // set by the triangle's long side.
    in.addBox({50, 0, 50}, {1, 1, 1});
    ASSERT_TRUE(nav->bake(in, {}).ok);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(nav->randomPoint(p));
        EXPECT_LE(p.x + p.z, 10.001f);  // on the walkable triangle, never the box
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.z, 0);
    }
}

}  // namespace
}  // namespace ws
