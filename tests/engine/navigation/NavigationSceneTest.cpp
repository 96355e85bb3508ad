/*
 * Loads a small scene from JSON into a whole engine and checks that navigation works from the
 * scene load to the moving object. Loading a scene bakes a mesh from the terrain and the obstacle,
 * or fetches it from the cache folder, and the agent component then walks its object along a path
 * frame by frame. The module must therefore be added before the scene is loaded. The last case
 * builds its scene in code and uses the module's default server, which needs no mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/backends/DetourNavigation.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/World.h"
#include "engine/terrain/HeightMapCache.h"
#include "engine/terrain/Terrain.h"

namespace ws {
namespace {

// A 64 m hilly terrain named "Terrain", a rock between the deer and where it is sent.
const char* kScene = R"({
  "objects": [
    { "name": "Terrain", "position": [-32, 0, -32],
      "components": [ { "type": "Terrain", "fields": {
          "seed": 4, "resolution": 65, "size": [64, 6, 64], "featureSize": 40, "playAreaRadius": 0 } } ] },
    { "name": "Rock", "position": [0, 2, 0], "rotation": [0, 30, 0],
      "components": [ { "type": "NavMeshObstacle", "fields": { "size": [6, 8, 6] } } ] },
    { "name": "Deer", "position": [-20, 0, -1], "rotation": [0, 90, 0],
      "components": [ { "type": "NavMeshAgent", "fields": { "speed": 5, "angularSpeed": 360, "stoppingDistance": 0.5 } } ] }
  ]
})";

class NavigationSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        // The scene text names its components by type, so the types have to be registered before
        // it is loaded.
        registerEngineTypes(types);
        engine = std::make_unique<Engine>(types);
        // Thirty frames make one simulated second however fast the machine runs; the frame counts
        // below rely on this.
        engine->setFixedFrameStep(1.0 / 30);
        // One folder per test: ctest runs the cases of this fixture in parallel.
        const std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        cache = (std::filesystem::path(WS_BINARY_DIR) / "test-data" / "navigation-scene" / testName).string();
        // A mesh left by an earlier run would be loaded instead of baked, and the check that the
        // first bake is not from the cache would fail.
        std::filesystem::remove_all(cache);
        // The engine takes ownership; `nav` is only a borrowed pointer and is valid as long as the
        // engine lives.
        nav = engine->addModule(std::make_unique<NavigationModule>(createDetourNavigation(), cache));
        DataParseResult doc = parseJson(kScene);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `deer` and
        // `agent` without checking them.
        ASSERT_TRUE(doc.ok) << doc.error;
        ASSERT_TRUE(engine->loadSceneFromData("Hills", doc.data));
        deer = findObject("Deer");
        ASSERT_NE(deer, nullptr);
        agent = deer->getComponent<NavMeshAgent>();
        ASSERT_NE(agent, nullptr);
    }

    // Declared before the engine and so destroyed after it, since the engine is built on this
    // registry.
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    NavigationModule* nav = nullptr;
    std::string cache;
    // These two belong to the scene loaded in SetUp. The tests that load another scene don't use
    // them afterwards.
    SceneObject* deer = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavigationSceneTest, DeerWalksRoundTheRockOverTheTerrain) {
    ASSERT_TRUE(nav->lastBake().ok);
    EXPECT_FALSE(nav->lastBake().fromCache);
    Terrain* terrain = Terrain::find();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(&terrain->object(), findObject("Terrain"));
    EXPECT_TRUE(agent->isOnNavMesh());

    const Vec3 goal{20, 0, 1};
    // The path is ready when the call returns, so the checks that follow need no frame in between.
    ASSERT_TRUE(agent->setDestination(goal));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    std::vector<Vec3> corners = agent->pathCorners();
    ASSERT_GE(corners.size(), 3u);  // bends round the rock
    // The straight line is sqrt(40² + 2²) = 40.05 m long, so anything over 40.5 m means a real
    // detour.
    EXPECT_GT(agent->remainingDistance(), 40.5f);

    // The loop only collects flags, so a fault that lasts many frames is reported once.
    bool touchedRock = false, offGround = false;
    int frames = 0;
    // Allows 30 simulated seconds, where 40 m at 5 m/s takes about 8. Written as a negated test,
    // it also keeps going if the distance is NaN, so the frame limit catches that case.
    while (frames < 30 * 30 && !(agent->remainingDistance() <= agent->stoppingDistance)) {
        engine->frame();
        ++frames;
        // Half the rock's side is 3 m, so a position nearer than that to its centre is inside the
        // rock whichever way it is turned.
        Vec3 p = deer->transform().position();
        // The rock is 6 m square, turned 30 degrees: its corners reach 4.1 m from its centre.
        if (std::hypot(p.x, p.z) < 3.0f) touchedRock = true;
        // Compares with the terrain's own height, so the deer must stand on the real ground to
        // within a millimetre and not on a rougher navigation surface.
        if (std::abs(p.y - terrain->worldHeight(p)) > 1e-3f) offGround = true;
    }
    Vec3 p = deer->transform().position();
    EXPECT_LT(frames, 30 * 30) << "still " << agent->remainingDistance() << " m to go";
    EXPECT_FALSE(touchedRock);
    EXPECT_FALSE(offGround);
    EXPECT_LT(std::hypot(p.x - goal.x, p.z - goal.z), 0.6f + 0.3f);
    // The agent turned the deer toward its motion, yaw only.
    Vec3 e = deer->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    // One more second to come to rest, since arriving within the stopping distance doesn't mean
    // the agent has stopped moving.
    engine->frames(30);
    EXPECT_LT(agent->velocity().length(), 0.05f);
}

TEST_F(NavigationSceneTest, SettingsReachTheCrowdAndHandMovesWarp) {
    ASSERT_TRUE(agent->setDestination({20, 0, -20}));
    // Stopping holds the agent but keeps its destination, so it can walk on later without a new
    // call.
    agent->isStopped = true;
    // Half a second to brake before the position is noted; the next half second must show almost
    // no drift.
    engine->frames(15);
    Vec3 held = deer->transform().position();
    engine->frames(15);
    EXPECT_LT(distance(held, deer->transform().position()), 0.05f);
    agent->isStopped = false;
    // Changed while walking: the new speed has to reach the server without a new destination. Two
    // seconds give the agent time to settle near 1 m/s.
    agent->speed = 1;
    engine->frames(60);
    float v = agent->velocity().length();
    EXPECT_GT(v, 0.8f);
    EXPECT_LT(v, 1.05f);

    // Moving the object by hand takes the agent along; it still heads for its destination.
    deer->transform().setPosition({-10, 5, 20});
    // At 1 m/s the agent covers only 0.03 m in this frame, so being within 0.2 m of the new spot
    // proves that it was moved there and did not walk. Height is left out of the check because the
    // ground decides it.
    engine->frame();
    Vec3 p = deer->transform().position();
    EXPECT_LT(std::hypot(p.x + 10, p.z - 20), 0.2f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->destination().x, 20, 0.1f);

    // Disabled, it leaves the crowd; enabled again, it stands where it was.
    agent->setEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination({0, 0, 20}));
    agent->setEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    // Leaving the crowd drops the path; it does not come back when the agent is enabled again.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(std::hypot(agent->nextPosition().x - p.x, agent->nextPosition().z - p.z), 0.3f);
}

TEST_F(NavigationSceneTest, FacadeQueriesAndTheCacheOnReload) {
    NavPath path;
    // The height of 5 is not read from the terrain, so the query itself has to find the mesh near
    // both ends.
    ASSERT_TRUE(NavMesh::calculatePath({-20, 5, -1}, {20, 5, 1}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_GT(path.length(), 40.5f);
    NavHit hit;
    EXPECT_TRUE(NavMesh::samplePosition({10, 3, 10}, hit, 8));
    // The terrain ends at 32 m, far outside the 8 m search range around this point.
    EXPECT_FALSE(NavMesh::samplePosition({200, 0, 200}, hit, 8));
    Vec3 r;
    EXPECT_TRUE(NavMesh::randomPoint(r));
    EXPECT_TRUE(NavMesh::hasMesh());

    // The same scene again comes from the cache.
    ASSERT_TRUE(engine->loadSceneFromData("Hills", parseJson(kScene).data));
    EXPECT_TRUE(nav->lastBake().ok);
    EXPECT_TRUE(nav->lastBake().fromCache);
    // A scene with nothing to walk on has no mesh.
    ASSERT_TRUE(engine->loadSceneFromData("Empty", parseJson(R"({"objects": [{"name": "Camera"}]})").data));
    // The mesh of the scene before must not stay behind.
    EXPECT_FALSE(NavMesh::hasMesh());
}

TEST_F(NavigationSceneTest, ReloadsFreeTheAgentsAndLoadTheMeshWithoutBakingTheHeightsAgain) {
    // Noted after SetUp has loaded the scene once. The counter is static, so only its change means
    // anything, not its value.
    size_t generated = HeightMapCache::generatedCount();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(engine->loadSceneFromData("Hills", parseJson(kScene).data));
        ASSERT_TRUE(nav->lastBake().fromCache);
    }
    EXPECT_EQ(HeightMapCache::generatedCount(), generated);
    // Twenty-one loads have each created one agent, so any other count means old agents were left
    // in the crowd.
    EXPECT_EQ(nav->server().agentCount(), 1);
    // One slot is reused for each reload; the storage does not grow.
    EXPECT_EQ(nav->server().agentCapacity(), 1u);
    ASSERT_TRUE(engine->loadSceneFromData("Empty", parseJson(R"({"objects": [{"name": "Camera"}]})").data));
    EXPECT_EQ(nav->server().agentCount(), 0);
}

TEST(NavigationSceneNull, AgentsWalkStraightWithTheNullServer) {
    TypeRegistry types;
    registerEngineTypes(types);
    Engine engine(types);
    // Ten frames make one second, so at speed 2 the walker covers 2 of its 10 m and has 8 left.
    engine.setFixedFrameStep(0.1);
    engine.addModule(std::make_unique<NavigationModule>());
    engine.newScene("Code");
    SceneObject* o = engine.createObject("Walker");
    auto* a = o->addComponent<NavMeshAgent>();
    a->speed = 2;
    // Walking toward +x would turn the object to a yaw of 90; with this off its angles stay zero.
    a->updateRotation = false;
    ASSERT_TRUE(a->setDestination({10, 0, 0}));
    engine.frames(10);
    EXPECT_NEAR(o->transform().position().x, 2, 0.01f);
    EXPECT_NEAR(a->remainingDistance(), 8, 0.01f);
    EXPECT_EQ(o->transform().eulerAngles(), Vec3{});
    Time::setTimeScale(0);  // no scaled time, no walking
    engine.frames(10);
    EXPECT_NEAR(o->transform().position().x, 2, 0.01f);
    // The time scale is static, so leaving it at 0 would freeze tests that run later in the same
    // process.
    Time::setTimeScale(1);
}

}  // namespace
}  // namespace ws
