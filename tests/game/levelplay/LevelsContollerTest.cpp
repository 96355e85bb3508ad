/*
 * Checks how LevelsContoller sets up a level: it takes the time limit and target count for
 * GlobalScripts::CurrLevelIndex, clones that level's template onto randomly drawn spawn points,
 * and places the player. Most tests set the level index, load a scene built by sceneJson(), run a
 * frame and then inspect the clones through placed(). The index has to be set before the load,
 * since the set-up reads it then. The controller marks taken points in isallocated, which keeps
 * two targets off the same point.
 */
#include "game/levelplay/LevelsContoller.h"

#include <set>

#include "game/levelplay/Timer.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::GlobalScripts;
using wildscope::LevelsContoller;

// A scene with the placement controller listed before the countdown: the types' order, not the
// file's, must make the countdown's set-up come first.
std::string sceneJson(int points, const std::string& targetCounts, int templates = 3) {
    // Point i stands at x = i * 10 and is turned i * 10 degrees about y, so P3 is at x 30 with a
    // yaw of 30. A clone's x therefore tells which point it took and which rotation it should
    // have.
    std::string pts;
    for (int i = 0; i < points; ++i)
        pts += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 10) +
               R"(, 0, 5], "rotation": [0, )" + std::to_string(i * 10) + R"(, 0]})";
    std::string tmpl;
    // Template i serves level i. The templates carry the same "Enemy" tag as their clones, which
    // is why placed() needs a second test to tell them apart.
    for (int i = 0; i < templates; ++i)
        tmpl += std::string(i ? "," : "") + R"({"name": "Template)" + std::to_string(i) + R"(", "tag": "Enemy"})";
    // TimeCount has entries for levels 0 to 2 only; a higher level index finds no time here.
    return R"({"objects": [
        {"name": "LevelsController", "components": [{"type": "LevelsContoller", "fields": {
            "TargetCount": )" + targetCounts + R"(, "TimeCount": [120, 90.5, 60],
            "Targets_Root": "Targets_Root", "Player_Root": "Player_Root", "TargetsObject": "TargetsObject"}}]},
        {"name": "Targets_Root", "children": [)" + pts + R"(]},
        {"name": "Player_Root", "children": [{"name": "Spawn0", "position": [1, 2, 3]}, {"name": "Spawn1", "position": [4, 5, 6], "rotation": [0, 90, 0]}]},
        {"name": "TargetsObject", "active": false, "children": [)" + tmpl + R"(]},
        {"name": "Timer", "components": [{"type": "Timer"}]}
    ]})";
}

class LevelsContollerTest : public LevelPlayTest {
protected:
    std::vector<ws::SceneObject*> placed() {
        std::vector<ws::SceneObject*> out;
        // Clones stand at the root of the scene while templates hang below TargetsObject, so
        // having no parent marks a clone.
        for (ws::SceneObject* o : engine->findObjectsWithTag("Enemy"))
            if (!o->parent()) out.push_back(o);
        return out;
    }
    LevelsContoller* controller() { return ws::findObjectOfType<LevelsContoller>(); }
};

TEST_F(LevelsContollerTest, LevelTimeLimitReplacesTheCountdownDefault) {
    GlobalScripts::CurrLevelIndex = 1;
    ASSERT_TRUE(loadJson("Game_Play", sceneJson(4, "[1, 2, 3]")));
    // Index 1 picks the second entry of both tables: 90.5 seconds here and 2 targets below. Had
    // the countdown been set up after the controller, its own default would have overwritten the
    // limit.
    EXPECT_EQ(wildscope::Timer::timemanager->time, 90.5f);
    EXPECT_EQ(controller()->Total_TargetCount, 2);
    EXPECT_EQ(LevelsContoller::instance.getOrNull(), controller());
}

TEST_F(LevelsContollerTest, AsManyTargetsAsPointsFillsEveryPointOnce) {
    GlobalScripts::CurrLevelIndex = 2;
    ASSERT_TRUE(loadJson("Game_Play", sceneJson(6, "[1, 1, 6]")));
    engine->frames(1);
    LevelsContoller* c = controller();
    ASSERT_EQ(c->RandomPostions.size(), 6u);
    // One entry per spawn point, 1 for taken and 0 for free.
    EXPECT_EQ(c->isallocated, std::vector<int>(6, 1));
    auto targets = placed();
    ASSERT_EQ(targets.size(), 6u);
    std::set<float> xs;
    for (ws::SceneObject* t : targets) {
        // rfind with position 0 is a starts-with test; the clone's name goes on with a number
        // after the template's name.
        EXPECT_EQ(t->name().rfind("Template2", 0), 0u) << t->name();
        EXPECT_TRUE(t->activeInHierarchy());
        xs.insert(t->transform().position().x);
        // Each clone takes the rotation of its spawn point.
        EXPECT_NEAR(t->transform().eulerAngles().y, t->transform().position().x, 1e-3);
    }
    // Six different x values for six clones mean that no point was used twice.
    EXPECT_EQ(xs.size(), 6u);
    EXPECT_EQ(c->PlayerPostions.size(), 2u);
    // Numbered in placing order.
    std::set<std::string> names;
    // Compared as a set, so the order in which the tag search returns the clones does not matter.
    for (ws::SceneObject* t : targets) names.insert(t->name());
    EXPECT_EQ(names, (std::set<std::string>{"Template2_0", "Template2_1", "Template2_2", "Template2_3", "Template2_4", "Template2_5"}));
}

TEST_F(LevelsContollerTest, ZeroTargetsPlacesNothing) {
    GlobalScripts::CurrLevelIndex = 0;
    ASSERT_TRUE(loadJson("Game_Play", sceneJson(4, "[0, 1, 1]")));
    engine->frames(1);
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(controller()->isallocated, std::vector<int>(4, 0));
}

TEST_F(LevelsContollerTest, MoreTargetsThanPointsStopsWhenFull) {
    GlobalScripts::CurrLevelIndex = 0;
    // Five targets are asked for with three points. Two go unplaced but only one warning is
    // expected below, so placing has to stop at the first failure.
    ASSERT_TRUE(loadJson("Game_Play", sceneJson(3, "[5, 1, 1]")));
    engine->frames(1);
    EXPECT_EQ(placed().size(), 3u);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Warning, "LevelsContoller: no free target spawn point left; target not placed"), 1);
    // A later scene event asking for more still returns at once.
    controller()->Target_Instantiater();
    EXPECT_EQ(placed().size(), 3u);
}

TEST_F(LevelsContollerTest, NoSpawnPointsAndMissingTablesAreReported) {
    // The target table holds three entries and so does the time table, so index 7 lies past the
    // end of both. Each reports its own error, and the countdown keeps its default of 300 seconds.
    GlobalScripts::CurrLevelIndex = 7;
    ASSERT_TRUE(loadJson("Game_Play", sceneJson(0, "[1, 1, 1]")));
    engine->frames(1);
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "LevelsContoller: no TargetCount entry for level 7"), 1);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "LevelsContoller: no TimeCount entry for level 7"), 1);
    EXPECT_EQ(wildscope::Timer::timemanager->time, 300.0f);
}

TEST_F(LevelsContollerTest, LevelsSharingTheSceneCloneTheirOwnTemplate) {
    for (int level : {0, 1}) {
        GlobalScripts::CurrLevelIndex = level;
        ASSERT_TRUE(loadJson("Game_Play", sceneJson(4, "[2, 2, 2]")));
        engine->frames(1);
        auto targets = placed();
        // Exactly two in the second round as well, so the clones of the first load must be gone by
        // then.
        ASSERT_EQ(targets.size(), 2u);
        for (ws::SceneObject* t : targets) EXPECT_EQ(t->name().rfind("Template" + std::to_string(level), 0), 0u) << t->name();
    }
}

TEST_F(LevelsContollerTest, DrawsAreSpreadOverThePoints) {
    // Over many single placements every point gets chosen at some time.
    GlobalScripts::CurrLevelIndex = 0;
    // Zero targets for each level keeps the controller from placing anything itself; the loop
    // below does the placing.
    ASSERT_TRUE(loadJson("Game_Play", sceneJson(8, "[0, 0, 0]")));
    engine->frames(1);
    LevelsContoller* c = controller();
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        // Frees the points again before each draw. With eight points, 200 placements could not
        // succeed if the marks piled up.
        c->AssignedTarget_RandomPostion(0);
        ASSERT_TRUE(c->EnemyGenerator());
        for (size_t k = 0; k < c->isallocated.size(); ++k)
            if (c->isallocated[k]) seen.insert(float(k));
    }
    // With even draws the chance of missing a given point 200 times is (7/8)^200, about 3 in a
    // trillion, and the fixture's fixed random seed makes the result repeatable.
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(LevelsContollerTest, ActiveMainPlayerTakesTheChosenSpawnPoint) {
    ASSERT_TRUE(loadJson("Game_Play", sceneJson(2, "[0, 0, 0]")));
    engine->frames(1);
    LevelsContoller* c = controller();
    ws::SceneObject* player = make("Player");
    player->setActive(false);
    // Index 1 is Spawn1, at (4, 5, 6) with a yaw of 90. It differs from Spawn0 in both, so a
    // mix-up of the two would show.
    c->PlayerPosNo = 1;
    c->ActiveMainPlayer(player);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().position(), (ws::Vec3{4, 5, 6}));
    EXPECT_NEAR(player->transform().eulerAngles().y, 90, 1e-3);
    // Only two spawn points exist, so this index must be reported rather than read.
    c->PlayerPosNo = 5;
    c->ActiveMainPlayer(player);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "LevelsContoller: no player spawn point 5"), 1);
}

}  // namespace
}  // namespace levelplay_test
