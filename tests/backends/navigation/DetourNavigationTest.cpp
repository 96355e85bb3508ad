#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/backends/DetourNavigation.h"
#include "engine/core/Log.h"
#include "engine/terrain/HeightMap.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

std::string freshFolder(const std::string& name) {
    fs::path p = fs::path(WS_BINARY_DIR) / "test-data" / "navigation" / name;
    fs::remove_all(p);
    return p.string();
}

// A flat 60 x 60 m field with a wall across the middle: x 29..31, z 10..50.
NavBakeInputs fieldWithWall() {
    TerrainMesh ground = HeightMap(61, 61, {60, 10, 60}).buildMesh();
    NavBakeInputs in;
    in.addMesh(ground.positions, ground.indices, true);
    in.addBox({30, 1.5f, 30}, {1, 1.5f, 20});
    return in;
}

NavBakeSettings smallTiles() {
    NavBakeSettings s;
    s.tileSize = 32;  // 2 x 2 tiles, so paths cross tile borders
    return s;
}

// Ground-plane distance: the mesh floats a cell height above the ground it was baked from.
float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Runs updates of 1/30 s until `done` or the time is up; returns the seconds simulated.
float runUntil(NavigationServer& nav, float maxSeconds, const std::function<bool()>& done,
               const std::function<void()>& eachStep = {}) {
    float t = 0;
    while (t < maxSeconds && !done()) {
        nav.update(1.0f / 30);
        t += 1.0f / 30;
        if (eachStep) eachStep();
    }
    return t;
}

class DetourNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        nav = createDetourNavigation();
        NavBakeResult r = nav->bake(fieldWithWall(), smallTiles());
        ASSERT_TRUE(r.ok);
        ASSERT_FALSE(r.fromCache);
        EXPECT_EQ(r.tiles, 4);
    }
    std::unique_ptr<NavigationServer> nav;
};

TEST_F(DetourNavigationTest, AgentWalksRoundTheWallToItsDestination) {
    NavAgentId id = nav->addAgent({10, 0, 30}, NavAgentParams{});
    ASSERT_TRUE(id);
    ASSERT_TRUE(nav->agentState(id).onMesh);
    const Vec3 goal{50, 0, 30};
    ASSERT_TRUE(nav->setDestination(id, goal));

    // The whole path is there at once and bends round an end of the wall.
    NavAgentState s = nav->agentState(id);
    EXPECT_TRUE(s.hasPath);
    EXPECT_FALSE(s.pathPending);
    EXPECT_EQ(s.pathStatus, NavPathStatus::Complete);
    NavPath path = nav->agentPath(id);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.back().x, 50, 0.05f);
    float planned = nav->remainingDistance(id);
    EXPECT_NEAR(planned, path.length(), 0.01f);
    EXPECT_GT(planned, 40 + 10);  // straight across would be 40 m

    bool crossedWall = false;
    float t = runUntil(nav.operator*(), 60, [&] { return nav->remainingDistance(id) == 0.0f; }, [&] {
        Vec3 p = nav->agentState(id).position;
        if (p.x > 28.6f && p.x < 31.4f && p.z > 9.6f && p.z < 50.4f) crossedWall = true;
    });
    s = nav->agentState(id);
    EXPECT_LT(t, 60) << "did not arrive; remaining " << nav->remainingDistance(id);
    EXPECT_FALSE(crossedWall);
    EXPECT_LT(flat(s.position, goal), 0.15f);
    EXPECT_NEAR(s.position.y, 0, 0.3f);
    EXPECT_LT(planned / 3.5f, t);  // no faster than its speed allows
    runUntil(*nav, 1, [] { return false; });
    EXPECT_LT(nav->agentState(id).velocity.length(), 0.05f);
    // Facing the way it last walked: turning is limited but 1 s is plenty at 120 deg/s.
    EXPECT_TRUE(nav->agentState(id).hasPath);
}

// Far agents walk without the crowd: still round the wall, smoothly at their speed, and back
// in the crowd when near again, on the same path; a crowd agent beside their way is not pushed.
TEST_F(DetourNavigationTest, LowDetailAgentsWalkTheirPathWithoutTheCrowd) {
    NavAgentParams far;
    far.lowDetail = true;
    NavAgentId id = nav->addAgent({10, 0, 30}, far);
    NavAgentId stander = nav->addAgent({12, 0, 30}, NavAgentParams{});
    const Vec3 standerAt = nav->agentState(stander).position;
    const Vec3 goal{50, 0, 30};
    ASSERT_TRUE(nav->setDestination(id, goal));
    const float planned = nav->remainingDistance(id);
    bool crossedWall = false, tooFast = false;
    Vec3 last = nav->agentState(id).position;
    int steps = 0;
    float t = runUntil(*nav, 60, [&] { return nav->remainingDistance(id) == 0.0f; }, [&] {
        Vec3 p = nav->agentState(id).position;
        if (p.x > 28.6f && p.x < 31.4f && p.z > 9.6f && p.z < 50.4f) crossedWall = true;
        if (flat(p, last) > 3.5f / 30 * 1.1f) tooFast = true;  // smoothly, a step on every update
        last = p;
        // Near for a stretch in the middle of the walk.
        if (++steps == 90) nav->setAgentParams(id, NavAgentParams{});
        if (steps == 240) nav->setAgentParams(id, far);
    });
    NavAgentState s = nav->agentState(id);
    EXPECT_LT(t, 60) << "did not arrive; remaining " << nav->remainingDistance(id);
    EXPECT_GT(steps, 240);
    EXPECT_FALSE(crossedWall);
    EXPECT_FALSE(tooFast);
    EXPECT_LT(planned / 3.5f, t);
    EXPECT_LT(flat(s.position, goal), 0.15f);
    EXPECT_NEAR(s.position.y, 0, 0.3f);
    runUntil(*nav, 1, [] { return false; });
    EXPECT_LT(nav->agentState(id).velocity.length(), 0.05f);
    EXPECT_LT(flat(nav->agentState(stander).position, standerAt), 0.05f);
}

// An animal that keeps a stopping distance is sent on as soon as it is that close to where it was
// going: it must set off for the new point, whether it walks in the crowd or alone.
TEST_F(DetourNavigationTest, AnAgentSentOnAsItArrivesWalksToTheNewPoint) {
    for (bool lowDetail : {false, true}) {
        SCOPED_TRACE(lowDetail ? "alone" : "crowd");
        NavAgentParams p;
        p.stoppingDistance = 2;
        p.lowDetail = lowDetail;
        NavAgentId id = nav->addAgent({10, 0, 30}, p);
        ASSERT_TRUE(nav->setDestination(id, {10, 0, 20}));
        runUntil(*nav, 10, [&] { return nav->remainingDistance(id) <= p.stoppingDistance; });
        ASSERT_LE(nav->remainingDistance(id), p.stoppingDistance);
        for (const Vec3 next : {Vec3{20, 0, 25}, Vec3{12, 0, 10}}) {
            ASSERT_TRUE(nav->setDestination(id, next));
            runUntil(*nav, 10, [&] { return nav->remainingDistance(id) <= p.stoppingDistance; });
            EXPECT_LT(flat(nav->agentState(id).position, next), p.stoppingDistance + 0.2f)
                << "stood at " << nav->agentState(id).position.x << ", " << nav->agentState(id).position.z;
        }
        nav->removeAgent(id);
    }
}

TEST_F(DetourNavigationTest, SecondBakeOfTheSameInputsLoadsTheCache) {
    std::string folder = freshFolder("cache");
    auto other = createDetourNavigation();
    NavBakeResult cold = other->bake(fieldWithWall(), smallTiles(), folder);
    ASSERT_TRUE(cold.ok);
    EXPECT_FALSE(cold.fromCache);
    ASSERT_TRUE(fs::exists(cold.cacheFile));

    NavBakeResult warm = nav->bake(fieldWithWall(), smallTiles(), folder);
    ASSERT_TRUE(warm.ok);
    EXPECT_TRUE(warm.fromCache);
    EXPECT_EQ(warm.cacheFile, cold.cacheFile);
    EXPECT_EQ(warm.polygons, cold.polygons);
    EXPECT_EQ(warm.dataBytes, cold.dataBytes);
    // The loaded mesh works like the built one.
    NavPath a, b;
    ASSERT_TRUE(nav->calculatePath({10, 0, 30}, {50, 0, 30}, a));
    ASSERT_TRUE(other->calculatePath({10, 0, 30}, {50, 0, 30}, b));
    EXPECT_FLOAT_EQ(a.length(), b.length());

    // Other settings or other inputs are other entries.
    NavBakeSettings wider = smallTiles();
    wider.agentRadius = 0.8f;
    NavBakeResult miss = nav->bake(fieldWithWall(), wider, folder);
    EXPECT_TRUE(miss.ok);
    EXPECT_FALSE(miss.fromCache);
    EXPECT_NE(miss.cacheFile, cold.cacheFile);

    // A damaged entry is reported and rebuilt.
    {
        std::fstream f(cold.cacheFile, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        f.write("garbage!", 8);
    }
    Log::clear();
    NavBakeResult rebuilt = nav->bake(fieldWithWall(), smallTiles(), folder);
    EXPECT_TRUE(rebuilt.ok);
    EXPECT_FALSE(rebuilt.fromCache);
    EXPECT_EQ(Log::count(LogLevel::Warning,
                         "Navigation cache " + cold.cacheFile + " is unusable (damaged); baking again"), 1);
    EXPECT_TRUE(nav->bake(fieldWithWall(), smallTiles(), folder).fromCache);
}

TEST_F(DetourNavigationTest, AShippedMeshIsLoadedBeforeTheCacheAndOnlyWhenItMatches) {
    std::string shipped = freshFolder("shipped");
    std::string cache = freshFolder("shipped-cache");
    NavBakeResult built = createDetourNavigation()->bake(fieldWithWall(), smallTiles(), shipped);
    ASSERT_TRUE(built.ok);

    NavBakeResult r = nav->bake(fieldWithWall(), smallTiles(), cache, shipped);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.fromCache);
    EXPECT_TRUE(r.shipped);
    EXPECT_EQ(r.cacheFile, built.cacheFile);
    EXPECT_FALSE(fs::exists(cache));  // nothing baked, nothing cached
    NavPath p;
    EXPECT_TRUE(nav->calculatePath({10, 0, 30}, {50, 0, 30}, p));

    // The scene changed: the shipped mesh no longer matches, so it is baked here and cached.
    NavBakeSettings wider = smallTiles();
    wider.agentRadius = 0.8f;
    NavBakeResult changed = nav->bake(fieldWithWall(), wider, cache, shipped);
    ASSERT_TRUE(changed.ok);
    EXPECT_FALSE(changed.fromCache);
    EXPECT_FALSE(changed.shipped);
    EXPECT_TRUE(fs::exists(changed.cacheFile));
    EXPECT_EQ(fs::path(changed.cacheFile).parent_path(), fs::path(cache));
    NavBakeResult again = nav->bake(fieldWithWall(), wider, cache, shipped);
    EXPECT_TRUE(again.fromCache);
    EXPECT_FALSE(again.shipped);
}

TEST_F(DetourNavigationTest, DestinationsPastThePlanningBudgetWaitTheirTurn) {
    // The first agent walks; then a herd uses up this update's budget before it is sent off the mesh.
    NavAgentId first = nav->addAgent({5, 0, 5}, NavAgentParams{});
    ASSERT_TRUE(nav->setDestination(first, {20, 0, 20}));
    std::vector<NavAgentId> herd;
    for (int i = 0; i < 240; ++i) herd.push_back(nav->addAgent({2.0f + float(i % 12) * 2, 0, 4.0f + float(i / 12) * 2.5f}, {}));
    for (NavAgentId id : herd) ASSERT_TRUE(nav->setDestination(id, nav->agentState(id).position + Vec3{1, 0, 0}));
    NavAgentId late = herd.back();
    EXPECT_TRUE(nav->agentState(late).pathPending);
    EXPECT_FALSE(nav->agentState(late).hasPath);
    EXPECT_TRUE(nav->agentPath(late).corners.empty());
    Log::clear();
    EXPECT_TRUE(nav->setDestination(first, {500, 0, 500}));  // found off the mesh only later
    EXPECT_TRUE(nav->agentState(first).pathPending);
    for (int i = 0; i < 5; ++i) nav->update(1.0f / 30);
    for (NavAgentId id : herd) {
        EXPECT_FALSE(nav->agentState(id).pathPending);
        EXPECT_TRUE(nav->agentState(id).hasPath);
    }
    NavAgentState s = nav->agentState(first);
    EXPECT_FALSE(s.pathPending);
    EXPECT_TRUE(s.hasPath);  // the old path stands
    EXPECT_NEAR(s.destination.x, 20, 0.05f);
    EXPECT_EQ(Log::count(LogLevel::Warning, "Navigation: agent " + std::to_string(navAgentNumber(first)) +
                                                " was sent off the navigation mesh; destination ignored"),
              1);
}

TEST_F(DetourNavigationTest, DestinationOffTheMeshIsRefused) {
    NavAgentId id = nav->addAgent({10, 0, 30}, NavAgentParams{});
    ASSERT_TRUE(nav->setDestination(id, {20, 0, 20}));
    Log::clear();
    for (Vec3 off : {Vec3{500, 0, 500}, Vec3{20, 40, 20}, Vec3{64, 0, 30}, Vec3{NAN, 0, 0}}) {
        EXPECT_FALSE(nav->setDestination(id, off)) << off.x << "," << off.y << "," << off.z;
    }
    // Warned once, and the old path stands.
    EXPECT_EQ(Log::count(LogLevel::Warning,
                         "Navigation: agent " + std::to_string(navAgentNumber(id)) +
                             " was sent off the navigation mesh; destination ignored"),
              1);
    NavAgentState s = nav->agentState(id);
    EXPECT_TRUE(s.hasPath);
    EXPECT_NEAR(s.destination.x, 20, 0.05f);

    NavPath p;
    EXPECT_FALSE(nav->calculatePath({10, 0, 30}, {500, 0, 500}, p));
    EXPECT_EQ(p.status, NavPathStatus::Invalid);
    EXPECT_TRUE(p.corners.empty());

    // An agent placed off the mesh exists but stays put and takes no destination.
    NavAgentId lost = nav->addAgent({-300, 0, 0}, NavAgentParams{});
    EXPECT_TRUE(nav->isAgent(lost));
    EXPECT_FALSE(nav->agentState(lost).onMesh);
    EXPECT_FALSE(nav->setDestination(lost, {20, 0, 20}));
    nav->update(0.1f);
    EXPECT_EQ(nav->agentState(lost).position, Vec3(-300, 0, 0));
}

TEST_F(DetourNavigationTest, UnreachableDestinationGivesAPartialPath) {
    // A walkable pad 20 m past the field's edge: on the mesh but out of reach.
    NavBakeInputs in = fieldWithWall();
    TerrainMesh pad = HeightMap(11, 11, Vec3{10, 1, 10}, Vec3{80, 0, 25}).buildMesh();
    in.addMesh(pad.positions, pad.indices, true);
    ASSERT_TRUE(nav->bake(in, smallTiles()).ok);
    NavPath p;
    ASSERT_TRUE(nav->calculatePath({10, 0, 5}, {85, 0, 30}, p));
    EXPECT_EQ(p.status, NavPathStatus::Partial);
    EXPECT_LT(p.corners.back().x, 60.1f);

    NavAgentId id = nav->addAgent({10, 0, 5}, NavAgentParams{});
    ASSERT_TRUE(nav->setDestination(id, {85, 0, 30}));
    EXPECT_EQ(nav->agentState(id).pathStatus, NavPathStatus::Partial);
    runUntil(*nav, 40, [&] { return nav->remainingDistance(id) == 0.0f; });
    EXPECT_NEAR(nav->agentState(id).position.x, 59.3f, 0.4f);  // the edge, less the agent radius
}

TEST_F(DetourNavigationTest, StopsAtItsStoppingDistanceAndHoldsWhenStopped) {
    NavAgentParams params;
    params.stoppingDistance = 3;
    params.speed = 6;
    NavAgentId id = nav->addAgent({5, 0, 5}, params);
    ASSERT_TRUE(nav->setDestination(id, {25, 0, 5}));
    runUntil(*nav, 20, [&] { return nav->remainingDistance(id) <= 3; });
    runUntil(*nav, 2, [] { return false; });  // let it brake out
    float rem = nav->remainingDistance(id);
    EXPECT_LE(rem, 3.0f);
    EXPECT_GT(rem, 2.0f);  // braked on time, no overshoot to the target
    EXPECT_LT(nav->agentState(id).velocity.length(), 0.05f);
    EXPECT_TRUE(nav->agentState(id).hasPath);

    // Held agents brake and keep their path; let go, they carry on.
    params.stoppingDistance = 0;
    nav->setAgentParams(id, params);
    ASSERT_TRUE(nav->setDestination(id, {25, 0, 25}));
    runUntil(*nav, 1, [] { return false; });
    nav->setStopped(id, true);
    runUntil(*nav, 2, [] { return false; });
    NavAgentState held = nav->agentState(id);
    EXPECT_TRUE(held.stopped);
    EXPECT_TRUE(held.hasPath);
    EXPECT_LT(held.velocity.length(), 0.05f);
    runUntil(*nav, 1, [] { return false; });
    EXPECT_LT(distance(nav->agentState(id).position, held.position), 0.05f);
    nav->setStopped(id, false);
    runUntil(*nav, 20, [&] { return nav->remainingDistance(id) == 0.0f; });
    EXPECT_LT(flat(nav->agentState(id).position, {25, 0, 25}), 0.15f);
}

TEST_F(DetourNavigationTest, EveryAgentHasItsFullPathAfterOneUpdate) {
    // The crowd's own planner would leave most of these waiting for many frames.
    nav->seedRandom(7);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 120; ++i) {
        Vec3 from, to;
        ASSERT_TRUE(nav->randomPoint(from));
        ASSERT_TRUE(nav->randomPoint(to));
        NavAgentId id = nav->addAgent(from, NavAgentParams{});
        ASSERT_TRUE(nav->setDestination(id, to));
        ids.push_back(id);
    }
    std::vector<Vec3> start;
    for (NavAgentId id : ids) start.push_back(nav->agentState(id).position);
    nav->update(1.0f / 30);
    for (NavAgentId id : ids) {
        NavAgentState s = nav->agentState(id);
        EXPECT_TRUE(s.hasPath);
        EXPECT_EQ(s.pathStatus, NavPathStatus::Complete);
        NavPath p = nav->agentPath(id);
        ASSERT_FALSE(p.corners.empty());
        EXPECT_LT(distance(p.corners.back(), s.destination), 0.05f);
        EXPECT_GT(s.desiredVelocity.length(), 0.5f);
    }
    // Half a second on, all but a few jostling neighbours are on their way.
    runUntil(*nav, 0.5f, [] { return false; });
    int moved = 0;
    for (size_t i = 0; i < ids.size(); ++i) moved += distance(nav->agentState(ids[i]).position, start[i]) > 0.3f ? 1 : 0;
    EXPECT_GE(moved, 114);
}

// Agents standing still cost the crowd little, but behave as before: they block walkers, make
// way for one sent to where they stand, and take a new path (and its remaining distance) at once.
TEST_F(DetourNavigationTest, AgentsAtRestStayInTheCrowd) {
    struct Case {
        const char* name;
        bool held;  // held by setStopped rather than arrived
    };
    for (const Case c : {Case{"arrived", false}, Case{"held", true}}) {
        SCOPED_TRACE(c.name);
        nav->clear();
        ASSERT_TRUE(nav->bake(fieldWithWall(), smallTiles()).ok);
        const Vec3 spot{10, 0, 30};
        NavAgentId stander = nav->addAgent({8, 0, 30}, NavAgentParams{});
        ASSERT_TRUE(nav->setDestination(stander, spot));
        runUntil(*nav, 10, [&] { return nav->remainingDistance(stander) == 0.0f; });
        if (c.held) {
            ASSERT_TRUE(nav->setDestination(stander, {10, 0, 45}));
            nav->setStopped(stander, true);
        }
        runUntil(*nav, 1, [] { return false; });  // long at rest
        const Vec3 at = nav->agentState(stander).position;
        ASSERT_LT(nav->agentState(stander).velocity.length(), 1e-3f);
        const float rest = nav->remainingDistance(stander);
        runUntil(*nav, 0.5f, [] { return false; });
        EXPECT_EQ(nav->agentState(stander).position, at);
        EXPECT_EQ(nav->remainingDistance(stander), rest);

        // A walker crossing its spot goes round it; one sent blindly onto it pushes it aside.
        NavAgentId crosser = nav->addAgent({10, 0, 25}, NavAgentParams{});
        ASSERT_TRUE(nav->setDestination(crosser, {10, 0, 35}));
        float closest = 100;
        runUntil(*nav, 8, [&] { return nav->remainingDistance(crosser) == 0.0f; },
                 [&] { closest = std::min(closest, flat(nav->agentState(crosser).position, nav->agentState(stander).position)); });
        EXPECT_GT(closest, 0.75f);
        EXPECT_LT(flat(nav->agentState(crosser).position, {10, 0, 35}), 0.2f);
        NavAgentParams blunt;  // walks straight in rather than steering round
        blunt.avoidance = NavAvoidance::None;
        NavAgentId pusher = nav->addAgent({14, 0, 30}, blunt);
        ASSERT_TRUE(nav->setDestination(pusher, nav->agentState(stander).position));
        runUntil(*nav, 4, [] { return false; });
        const Vec3 pushed = nav->agentState(stander).position;
        EXPECT_GT(flat(pushed, nav->agentState(pusher).position), 0.8f);
        EXPECT_GT(flat(pushed, at), 0.1f);

        // Sent on (or given a new path while held), its path is the new one from the next update.
        nav->removeAgent(crosser);
        nav->removeAgent(pusher);
        runUntil(*nav, 1, [] { return false; });
        const Vec3 goal{10, 0, 5};
        ASSERT_TRUE(nav->setDestination(stander, goal));
        NavPath path = nav->agentPath(stander);
        ASSERT_GE(path.corners.size(), 2u);
        EXPECT_NEAR(nav->remainingDistance(stander), path.length(), 1e-3f);
        nav->update(1.0f / 30);
        EXPECT_LT(flat(nav->agentState(stander).steeringTarget, goal), 0.05f);
        EXPECT_NEAR(nav->remainingDistance(stander), nav->agentPath(stander).length(), 1e-3f);
        if (c.held) {
            runUntil(*nav, 1, [] { return false; });
            EXPECT_LT(flat(nav->agentState(stander).position, pushed), 0.05f);  // still held
            nav->setStopped(stander, false);
        }
        runUntil(*nav, 15, [&] { return nav->remainingDistance(stander) == 0.0f; });
        EXPECT_LT(flat(nav->agentState(stander).position, goal), 0.15f);
    }
}

TEST_F(DetourNavigationTest, ChasingAMovingTargetFollowsIt) {
    NavAgentId id = nav->addAgent({5, 0, 55}, NavAgentParams{});
    Vec3 target{20, 0, 55};
    runUntil(*nav, 10, [] { return false; }, [&] {
        target.x += 0.05f;  // 1.5 m/s, set every frame like a chase script does
        EXPECT_TRUE(nav->setDestination(id, target));
    });
    EXPECT_NEAR(nav->agentState(id).destination.x, target.x, 0.05f);
    EXPECT_LT(flat(nav->agentState(id).position, target), 1.0f);
}

TEST_F(DetourNavigationTest, WarpDisableRemoveAndRebake) {
    NavAgentId id = nav->addAgent({5, 0, 5}, NavAgentParams{}, 45);
    EXPECT_EQ(nav->agentState(id).heading, 45);
    ASSERT_TRUE(nav->setDestination(id, {20, 0, 5}));
    ASSERT_TRUE(nav->warp(id, {40, 0, 40}));
    NavAgentState s = nav->agentState(id);
    EXPECT_FALSE(s.hasPath);
    EXPECT_NEAR(s.position.x, 40, 0.01f);
    EXPECT_FALSE(nav->warp(id, {-300, 0, 0}));

    ASSERT_TRUE(nav->warp(id, {40, 0, 40}));
    nav->setAgentEnabled(id, false);
    EXPECT_FALSE(nav->agentState(id).enabled);
    EXPECT_FALSE(nav->setDestination(id, {20, 0, 5}));
    EXPECT_TRUE(nav->warp(id, {45, 0, 45}));  // disabled: remembered for when it comes back
    nav->setAgentEnabled(id, true);
    EXPECT_NEAR(nav->agentState(id).position.x, 45, 0.01f);
    ASSERT_TRUE(nav->setDestination(id, {20, 0, 5}));

    // A new bake keeps the agents, placed on the new mesh without their paths.
    ASSERT_TRUE(nav->bake(fieldWithWall(), NavBakeSettings{}).ok);
    EXPECT_TRUE(nav->agentState(id).onMesh);
    EXPECT_FALSE(nav->agentState(id).hasPath);
    EXPECT_TRUE(nav->setDestination(id, {20, 0, 5}));

    nav->removeAgent(id);
    EXPECT_FALSE(nav->isAgent(id));
    EXPECT_FALSE(nav->agentState(id).valid);
    EXPECT_FALSE(nav->setDestination(id, {20, 0, 5}));
    NavAgentId next = nav->addAgent({5, 0, 5}, NavAgentParams{});
    EXPECT_NE(next, id);  // ids are not reused
    EXPECT_EQ(nav->agentCount(), 1);
}

TEST_F(DetourNavigationTest, CrowdGrowsPastItsFirstCapacity) {
    NavAgentId first = nav->addAgent({5, 0, 5}, NavAgentParams{});
    ASSERT_TRUE(nav->setDestination(first, {5, 0, 55}));
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 600; ++i) ids.push_back(nav->addAgent({2.0f + float(i % 25) * 1.1f, 0, 2.0f + float(i / 25) * 2.2f}, {}));
    for (NavAgentId id : ids) ASSERT_TRUE(nav->agentState(id).onMesh);
    EXPECT_TRUE(nav->agentState(first).hasPath);  // replanned in the bigger crowd
    EXPECT_NEAR(nav->agentState(first).destination.z, 55, 0.05f);
    EXPECT_EQ(nav->agentCount(), 601);
}

TEST_F(DetourNavigationTest, QueriesFindPointsOnTheMesh) {
    NavHit hit;
    ASSERT_TRUE(nav->samplePosition({10, 3, 10}, 4, hit));
    EXPECT_NEAR(hit.position.y, 0, 0.3f);
    EXPECT_NEAR(hit.distance, 3, 0.3f);
    EXPECT_FALSE(nav->samplePosition({10, 3, 10}, 1, hit));
    EXPECT_FALSE(nav->samplePosition({10, 0, 10}, -1, hit));
    Vec3 p;
    ASSERT_TRUE(nav->nearestPoint({30, 0, 30}, {3, 3, 3}, p));  // inside the wall: pushed out
    EXPECT_GT(std::abs(p.x - 30), 1.4f);
    nav->seedRandom(3);
    Vec3 a, b;
    ASSERT_TRUE(nav->randomPoint(a));
    nav->seedRandom(3);
    ASSERT_TRUE(nav->randomPoint(b));
    EXPECT_EQ(a, b);
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(nav->randomPointAround({10, 0, 10}, 5, p));
        EXPECT_LE(flat(p, {10, 0, 10}), 5.0f);
        ASSERT_TRUE(nav->randomPoint(p));
        EXPECT_FALSE(p.x > 28.5f && p.x < 31.5f && p.z > 9.5f && p.z < 50.5f);
    }
    auto empty = createDetourNavigation();
    EXPECT_FALSE(empty->hasMesh());
    EXPECT_FALSE(empty->randomPoint(p));
    EXPECT_FALSE(empty->calculatePath({}, {1, 0, 1}, *std::make_unique<NavPath>()));
}

// The remaining distance is kept in part between updates; it must still be the length of the
// whole path at every step, for agents in the crowd, walking alone, and chasing a sliding target
// along a path with many corners.
TEST(DetourNavigation, RemainingDistanceIsThePathLengthAtEveryStep) {
    Log::clear();
    TerrainMesh ground = HeightMap(61, 61, {60, 10, 60}).buildMesh();
    NavBakeInputs in;
    in.addMesh(ground.positions, ground.indices, true);
    // A slalom: walls from alternate sides.
    in.addBox({15, 1.5f, 20}, {1, 1.5f, 20});
    in.addBox({30, 1.5f, 40}, {1, 1.5f, 20});
    in.addBox({45, 1.5f, 20}, {1, 1.5f, 20});
    auto nav = createDetourNavigation();
    ASSERT_TRUE(nav->bake(in, smallTiles()).ok);
    struct Case {
        const char* name;
        Vec3 from, to;
        bool lowDetail, chases;
    };
    const Case cases[] = {
        {"crowd", {5, 0, 5}, {55, 0, 5}, false, false},
        {"alone", {5, 0, 8}, {55, 0, 8}, true, false},
        {"chaser", {5, 0, 11}, {55, 0, 11}, false, true},
        {"alone chaser", {55, 0, 14}, {5, 0, 14}, true, true},
    };
    std::vector<NavAgentId> ids;
    std::vector<Vec3> targets;
    for (const Case& c : cases) {
        NavAgentParams p;
        p.speed = 6;
        p.lowDetail = c.lowDetail;
        ids.push_back(nav->addAgent(c.from, p));
        targets.push_back(c.to);
        ASSERT_TRUE(nav->setDestination(ids.back(), c.to)) << c.name;
        EXPECT_GE(nav->agentPath(ids.back()).corners.size(), 6u) << c.name;
    }
    int steps = 0, checked = 0;
    runUntil(*nav, 30, [&] { return steps > 0 && checked == 0; }, [&] {
        ++steps;
        checked = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (cases[i].chases && steps % 20 == 0) {
                targets[i] = targets[i] + Vec3{0, 0, steps % 40 ? 0.5f : -0.5f};
                nav->setDestination(ids[i], targets[i]);
            }
            const NavAgentState s = nav->agentState(ids[i]);
            const float rem = nav->remainingDistance(ids[i]);
            if (!s.hasPath || s.pathPending || rem == 0.0f) continue;
            ++checked;
            ASSERT_NEAR(rem, nav->agentPath(ids[i]).length(), 1e-3f) << cases[i].name << " at step " << steps;
        }
    });
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_LT(flat(nav->agentState(ids[i]).position, targets[i]), 0.5f) << cases[i].name;
}

// Agents walking over hills stand on the mesh's surface: the same heights a second mesh of the
// same bake, which nobody walks on, gives at their positions. Herds share polygons, and low-detail
// agents settle among them.
TEST(DetourNavigation, WalkersOnHillsStandOnTheMeshSurface) {
    Log::clear();
    HeightMapGenSettings g;
    g.resolutionX = g.resolutionZ = 97;
    g.size = {96, 14, 96};
    g.featureSize = 40;
    g.playAreaRadius = 0;
    g.seed = 4;
    TerrainMesh hills = HeightMap::generate(g).buildMesh();
    NavBakeInputs in;
    in.addMesh(hills.positions, hills.indices, true);
    auto nav = createDetourNavigation();
    auto still = createDetourNavigation();
    ASSERT_TRUE(nav->bake(in, smallTiles()).ok);
    ASSERT_TRUE(still->bake(in, smallTiles()).ok);
    nav->seedRandom(2);
    std::vector<NavAgentId> walkers, alone;
    Vec3 home;
    for (int i = 0; i < 60; ++i) {
        if (i % 10 == 0) {
            ASSERT_TRUE(nav->randomPoint(home));
        }
        Vec3 at;
        if (!nav->randomPointAround(home, 5, at)) at = home;
        NavAgentParams p;
        p.lowDetail = i % 3 == 2;
        (p.lowDetail ? alone : walkers).push_back(nav->addAgent(at, p));
    }
    int compared = 0;
    for (int step = 0; step < 300; ++step) {
        if (step % 60 == 0)
            for (const auto* group : {&walkers, &alone})
                for (NavAgentId id : *group) {
                    Vec3 to;
                    if (nav->randomPointAround(nav->agentState(id).position, 12, to)) nav->setDestination(id, to);
                }
        nav->update(1.0f / 30);
        for (NavAgentId id : walkers) {
            const Vec3 p = nav->agentState(id).position;
            Vec3 surface;
            ASSERT_TRUE(still->nearestPoint(p, {0.05f, 3, 0.05f}, surface));
            if (flat(surface, p) > 1e-3f) continue;  // at a polygon's edge
            ++compared;
            ASSERT_NEAR(p.y, surface.y, 1e-3f) << "step " << step;
        }
    }
    EXPECT_GT(compared, 300 * int(walkers.size()) / 2);
}

TEST(DetourNavigation, LongPathsOutgrowTheCrowdCorridorAndStillArrive) {
    // A 10 x 2000 m strip in 4.8 m tiles: the path crosses far more polygons than an agent's
    // corridor holds, so the rest is fed in as the agent walks.
    Log::clear();
    TerrainMesh strip = HeightMap(2, 401, {10, 1, 2000}).buildMesh();
    NavBakeInputs in;
    in.addMesh(strip.positions, strip.indices, true);
    NavBakeSettings s;
    s.tileSize = 4.8f;
    auto nav = createDetourNavigation();
    NavBakeResult r = nav->bake(in, s);
    ASSERT_TRUE(r.ok);
    ASSERT_GT(r.polygons, 600);
    NavAgentParams fast;
    fast.speed = 60;
    fast.acceleration = 200;
    NavAgentId id = nav->addAgent({5, 0, 5}, fast);
    ASSERT_TRUE(nav->setDestination(id, {5, 0, 1995}));
    EXPECT_NEAR(nav->remainingDistance(id), 1990, 1.0f);
    NavPath p = nav->agentPath(id);
    EXPECT_NEAR(p.corners.back().z, 1995, 0.05f);
    float t = runUntil(*nav, 60, [&] { return nav->remainingDistance(id) == 0.0f; });
    EXPECT_LT(t, 60);
    EXPECT_NEAR(nav->agentState(id).position.z, 1995, 0.2f);
    EXPECT_FALSE(nav->agentState(id).pathStale);
}

TEST(DetourNavigation, BadBakeInputsAreLogged) {
    auto nav = createDetourNavigation();
    Log::clear();
    NavBakeInputs in;
    in.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    in.indices = {0, 2, 5};
    EXPECT_FALSE(nav->bake(in, {}).ok);
    EXPECT_EQ(Log::count(LogLevel::Error, "Navigation bake: index 5 is past the 3 vertices"), 1);
    in.indices = {0, 2};
    EXPECT_FALSE(nav->bake(in, {}).ok);
    in.indices = {0, 2, 1};  // wound downward: nothing walkable
    EXPECT_FALSE(nav->bake(in, {}).ok);
    EXPECT_EQ(Log::count(LogLevel::Error, "Navigation bake: nothing is walkable"), 1);
    EXPECT_FALSE(nav->hasMesh());
}

}  // namespace
}  // namespace ws
