// What the game relies on from every NavigationServer, run on the null server and on Detour: an
// open 60 x 60 m field where both walk straight, so their answers must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/backends/DetourNavigation.h"
#include "engine/core/Log.h"
#include "engine/navigation/NullNavigation.h"
#include "engine/terrain/HeightMap.h"

namespace ws {
namespace {

// The name becomes the test suffix through the generator at the end, so it must be unique and hold
// only letters, digits and underscores. The factory runs once per test in SetUp, so no agent or
// mesh carries over from one test to the next.
struct ServerKind {
    const char* name;
    std::function<std::unique_ptr<NavigationServer>()> make;
};

constexpr float kStep = 1.0f / 30;

// Ground-plane distance: a baked mesh floats a cell height above the ground.
float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavigationContract : public ::testing::TestWithParam<ServerKind> {
protected:
    // Agents can be added only to what has been baked, so the field comes first. A failed ASSERT
    // here makes googletest skip the test body, which would otherwise run on a server without a
    // mesh.
    void SetUp() override {
        Log::clear();
        nav = GetParam().make();
        TerrainMesh ground = HeightMap(31, 31, {60, 1, 60}).buildMesh();
        NavBakeInputs in;
        in.addMesh(ground.positions, ground.indices, true);
        ASSERT_TRUE(nav->bake(in, {}).ok);
    }
    // With an acceleration of 40, the default speed of 4 is reached in 0.1 s, three steps, so the
    // tests can reckon with nearly constant speed.
    NavAgentId walker(Vec3 at, float speed = 4, float stopping = 0) {
        NavAgentParams p;
        p.speed = speed;
        p.acceleration = 40;
        p.stoppingDistance = stopping;
        return nav->addAgent(at, p);
    }
    // Steps until the agent stands still near its goal or `seconds` run out; the fastest step seen.
    float walk(NavAgentId id, float seconds) {
        float fastest = 0;
        for (float t = 0; t < seconds; t += kStep) {
            nav->update(kStep);
            NavAgentState s = nav->agentState(id);
            fastest = std::max(fastest, s.velocity.length());
            // Speed alone ends the walk. The first half second is exempt because an agent starts
            // from rest, perhaps with its path still pending, and would otherwise end the loop at
            // once. An agent held by setStopped also leaves here soon after that half second.
            if (t > 0.5f && s.velocity.length() < 1e-3f) break;
        }
        return fastest;
    }
    std::unique_ptr<NavigationServer> nav;
};

TEST_P(NavigationContract, ADestinationGivesAStraightCompletePathToIt) {
    NavAgentId id = walker({10, 0, 10});
    ASSERT_TRUE(nav->setDestination(id, {40, 0, 50}));
    // A server may answer at once or some updates later. Stopping as soon as the path is there
    // keeps the agent near its start: one more step at full speed covers 4/30 = 0.13 m, already
    // past the 0.1 m tolerance below.
    for (int i = 0; i < 10 && nav->agentState(id).pathPending; ++i) nav->update(kStep);
    NavAgentState s = nav->agentState(id);
    EXPECT_FALSE(s.pathPending);
    EXPECT_TRUE(s.hasPath);
    EXPECT_EQ(s.pathStatus, NavPathStatus::Complete);
    EXPECT_NEAR(flat(s.destination, {40, 0, 50}), 0, 0.05f);
    // From (10, 10) to (40, 50) is 30 m by 40 m, so the straight line is 50 m.
    EXPECT_NEAR(nav->remainingDistance(id), 50, 0.1f);
    NavPath p = nav->agentPath(id);
    // Start and goal only, as nothing on the field calls for a turn. It is an ASSERT because
    // front() and back() below need a corner to read.
    ASSERT_EQ(p.corners.size(), 2u);
    EXPECT_NEAR(flat(p.corners.front(), {10, 0, 10}), 0, 0.05f);
    EXPECT_NEAR(flat(p.corners.back(), {40, 0, 50}), 0, 0.05f);
    EXPECT_EQ(p.status, NavPathStatus::Complete);
    NavPath q;
    // The same question asked without an agent must give the same length.
    ASSERT_TRUE(nav->calculatePath({10, 0, 10}, {40, 0, 50}, q));
    EXPECT_NEAR(q.length(), 50, 0.1f);
}

TEST_P(NavigationContract, AgentsKeepTheirSpeedAndStopAtTheirStoppingDistance) {
    struct Case {
        float speed, stopping;
    };
    // The walk is 40 m, so the slowest case needs about 20 s of the 30 s allowed. The last case
    // must halt 3 m short of the goal.
    for (Case c : {Case{2, 0}, Case{5, 0}, Case{4, 3}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", stopping " << c.stopping);
        NavAgentId id = walker({5, 0, 30}, c.speed, c.stopping);
        ASSERT_TRUE(nav->setDestination(id, {45, 0, 30}));
        float fastest = walk(id, 30);
        EXPECT_LE(fastest, c.speed + 0.05f);
        // Together with the upper bound this shows that the agent really reached its cruising
        // speed: for 4 m/s the fastest step must lie between 3.6 and 4.05.
        EXPECT_GT(fastest, c.speed * 0.9f);
        NavAgentState s = nav->agentState(id);
        EXPECT_LT(s.velocity.length(), 0.05f);
        EXPECT_TRUE(s.hasPath);  // arriving keeps the path
        float left = flat(s.position, {45, 0, 30});
        EXPECT_NEAR(left, c.stopping, 0.3f);
        EXPECT_NEAR(nav->remainingDistance(id), c.stopping, 0.3f);
        // Otherwise the next case's agent would head for a spot where this one still stands.
        nav->removeAgent(id);
    }
}

TEST_P(NavigationContract, HeldAndResetAgentsStayPut) {
    NavAgentId id = walker({5, 0, 5});
    ASSERT_TRUE(nav->setDestination(id, {50, 0, 5}));
    nav->setStopped(id, true);
    walk(id, 2);
    NavAgentState s = nav->agentState(id);
    EXPECT_LT(flat(s.position, {5, 0, 5}), 0.3f);
    EXPECT_TRUE(s.stopped);
    // Holding keeps the path, so the release below sets the agent moving again without a new
    // destination.
    EXPECT_TRUE(s.hasPath);
    nav->setStopped(id, false);
    for (int i = 0; i < 30; ++i) nav->update(kStep);
    EXPECT_GT(flat(nav->agentState(id).position, {5, 0, 5}), 1.0f);

    nav->resetPath(id);
    // The agent is under way when its path is reset, so it gets time to brake before its velocity
    // is checked.
    walk(id, 3);
    s = nav->agentState(id);
    EXPECT_FALSE(s.hasPath);
    EXPECT_EQ(s.pathStatus, NavPathStatus::Invalid);
    EXPECT_EQ(nav->remainingDistance(id), 0.0f);
    EXPECT_TRUE(nav->agentPath(id).corners.empty());
    EXPECT_LT(s.velocity.length(), 0.05f);
    EXPECT_NEAR(flat(s.destination, s.position), 0, 1e-3f);
}

TEST_P(NavigationContract, WarpAndDisableDropThePath) {
    NavAgentId id = walker({5, 0, 5});
    ASSERT_TRUE(nav->setDestination(id, {50, 0, 5}));
    // No update runs between the two calls, so a request that is still pending must be dropped as
    // well.
    ASSERT_TRUE(nav->warp(id, {30, 0, 30}));
    NavAgentState s = nav->agentState(id);
    EXPECT_FALSE(s.hasPath);
    EXPECT_NEAR(flat(s.position, {30, 0, 30}), 0, 0.05f);

    nav->setAgentEnabled(id, false);
    // Cleared so that the count of 1 covers just the refused call.
    Log::clear();
    EXPECT_FALSE(nav->setDestination(id, {50, 0, 50}));
    EXPECT_EQ(Log::count(LogLevel::Warning, "Navigation: agent " + std::to_string(navAgentNumber(id)) +
                                                " is disabled; destination ignored"),
              1);
    EXPECT_FALSE(nav->agentState(id).enabled);
    nav->setAgentEnabled(id, true);
    EXPECT_TRUE(nav->setDestination(id, {50, 0, 50}));
}

TEST_P(NavigationContract, StaleIdsAreRefusedEvenWhenTheirSlotIsReused) {
    NavAgentId gone = walker({5, 0, 5});
    nav->removeAgent(gone);
    NavAgentId next = walker({20, 0, 20});  // takes the freed slot
    // Same index but unequal ids: the id must carry more than its slot, or the old one would steer
    // the new agent.
    EXPECT_EQ(next.index(), gone.index());
    EXPECT_FALSE(next == gone);
    EXPECT_FALSE(nav->isAgent(gone));
    EXPECT_TRUE(nav->isAgent(next));
    EXPECT_FALSE(nav->agentState(gone).valid);
    EXPECT_FALSE(nav->setDestination(gone, {30, 0, 30}));
    EXPECT_FALSE(nav->warp(gone, {30, 0, 30}));
    EXPECT_EQ(nav->remainingDistance(gone), 0.0f);
    // Must not free the slot that the second agent now holds, hence the count of 1 after it.
    nav->removeAgent(gone);  // ignored
    EXPECT_EQ(nav->agentCount(), 1);
    EXPECT_FALSE(nav->agentState(next).hasPath);
    EXPECT_NEAR(flat(nav->agentState(next).position, {20, 0, 20}), 0, 0.05f);
    EXPECT_FALSE(nav->isAgent(NavAgentId{}));
}

TEST_P(NavigationContract, AgentMemoryStaysFlatAcrossAddsAndRemoves) {
    // A thousand agents are added in all but no more than 20 live at once, so the capacity must
    // end at exactly 20.
    for (int round = 0; round < 50; ++round) {
        std::vector<NavAgentId> ids;
        for (int i = 0; i < 20; ++i) ids.push_back(walker({5.0f + float(i), 0, 5}));
        for (NavAgentId id : ids) nav->removeAgent(id);
    }
    EXPECT_EQ(nav->agentCount(), 0);
    EXPECT_EQ(nav->agentCapacity(), 20u);
}

TEST_P(NavigationContract, AHerdGivenDestinationsAtOnceAllGetTheirPathsWithinAFewUpdates) {
    std::vector<NavAgentId> ids;
    // Rows of 28, 2 m apart: x runs from 2 to 56 and z from 2 to 22, so goals 30 m further on
    // reach z = 52, still on the field.
    for (int i = 0; i < 300; ++i) ids.push_back(walker({2.0f + float(i % 28) * 2, 0, 2.0f + float(i / 28) * 2}));
    for (NavAgentId id : ids) EXPECT_TRUE(nav->setDestination(id, nav->agentState(id).position + Vec3{0, 0, 30}));
    // Ten updates for 300 requests means 30 answered per update on average. Only a third of a
    // second passes, so nobody has finished the 30 m by then.
    for (int i = 0; i < 10; ++i) nav->update(kStep);
    for (NavAgentId id : ids) {
        NavAgentState s = nav->agentState(id);
        EXPECT_FALSE(s.pathPending);
        EXPECT_TRUE(s.hasPath);
    }
}

// Runs every test above once per server; a further server joins the contract by being listed here.
INSTANTIATE_TEST_SUITE_P(Servers, NavigationContract,
                         ::testing::Values(ServerKind{"Null", [] { return createNullNavigation(); }},
                                           ServerKind{"Detour", [] { return createDetourNavigation(); }}),
                         [](const ::testing::TestParamInfo<ServerKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws
