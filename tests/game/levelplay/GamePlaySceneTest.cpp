// The shipped gameplay scene: its level tables agree with the mission headlines, it has room for
// every level's targets, and each of the fifteen levels sets up without a complaint from the
// level-play components.
#include <map>

#include "engine/backends/BulletPhysics.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Time.h"
#include "engine/render/TerrainRenderer.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/core/PlayerPrefManager.h"
#include "game/levelplay/LevelTable.h"
#include "game/levelplay/LevelsContoller.h"
#include "game/levelplay/Timer.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::GamePlay_UI_Handler;
using wildscope::GlobalScripts;
using wildscope::LevelsContoller;

// Runs the real scene from the content directory instead of hand-made objects. Tests that need
// physics or rendering add that module before calling load(), so the scene comes up with it in
// place.
class GamePlaySceneTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        engine->setContentDir(std::string(WS_SOURCE_DIR) + "/content");
    }
    // The level index is set first because the scene's components read it while starting up.
    // Clearing the log limits levelPlayErrors() to this load, and the single frame lets the
    // components start. A failed assertion in here ends only this helper, not the test that called
    // it.
    void load(int level) {
        GlobalScripts::CurrLevelIndex = level;
        ws::Log::clear();
        ASSERT_TRUE(engine->loadSceneNow("Game_Play"));
        engine->frames(1);
    }
    /// Error lines written by the level-play components.
    static int levelPlayErrors() {
        // Counts an error only when its text begins with one of the component names; errors from
        // other sources are ignored. Each match is also reported as a failure, so the test output
        // shows the message and not just a number.
        int n = 0;
        for (const auto& l : ws::Log::lines())
            if (l.level == ws::LogLevel::Error)
                for (const char* who : {"GamePlay_UI_Handler", "LevelsContoller", "Timer", "ObjectiveHandler", "Game_Controller", "DamageManager"})
                    if (l.text.rfind(who, 0) == 0) {
                        ADD_FAILURE() << l.text;
                        ++n;
                    }
        return n;
    }
};

TEST_F(GamePlaySceneTest, GoalsAgreeWithTheHeadlinesAndEveryLevelFits) {
    load(0);
    auto* hud = ws::findObjectOfType<GamePlay_UI_Handler>();
    auto* levels = ws::findObjectOfType<LevelsContoller>();
    ASSERT_TRUE(hud && levels);
    ASSERT_EQ(hud->kills.size(), 15u);
    ASSERT_EQ(levels->TargetCount.size(), 15u);
    ASSERT_EQ(levels->TimeCount.size(), 15u);
    // "five" is listed in both spellings because the lookup is case-sensitive.
    const std::map<std::string, int> numbers = {{"Two", 2},    {"Three", 3},  {"five", 5},   {"Five", 5},    {"Seven", 7},
                                                {"Eight", 8},  {"Ten", 10},   {"Twelve", 12}, {"Thirteen", 13}};
    int most = 0;
    for (int level = 0; level < 15; ++level) {
        std::string headline = GamePlay_UI_Handler::missionWords(level)->headline;
        // Takes the second word of the headline: "Shoot Two Brachiosaurus " loses everything up to
        // its first space, then everything from the next one, leaving "Two", which the map turns
        // into 2.
        std::string word = headline.substr(headline.find(' ') + 1);
        word = word.substr(0, word.find(' '));
        ASSERT_TRUE(numbers.count(word)) << headline;
        EXPECT_EQ(hud->kills[size_t(level)], numbers.at(word)) << headline;
        // A level with fewer targets than its kill goal could never be won.
        EXPECT_GE(levels->TargetCount[size_t(level)], hud->kills[size_t(level)]) << "level " << level;
        EXPECT_GT(levels->TimeCount[size_t(level)], 0.0f);
        most = std::max(most, levels->TargetCount[size_t(level)]);
    }
    // The spawn root needs two places for every target of the most crowded level, while the
    // templates below number exactly one per level.
    EXPECT_GE(levels->Targets_Root->childCount(), 2 * most);
    EXPECT_EQ(levels->TargetsObject->childCount(), 15);
    EXPECT_GE(levels->Player_Root->childCount(), 1);
    EXPECT_TRUE(ws::findObjectOfType<wildscope::PlayerPrefManager>());
    // The HUD must be the object that a lookup by this tag returns.
    EXPECT_EQ(ws::findWithTag("GameController"), &hud->object());
}

TEST_F(GamePlaySceneTest, WalkingIntoTheCampYardIsACheckpoint) {
    // The rig is moved through its character controller, so this test runs on real Bullet physics.
    engine->addModule(std::make_unique<ws::PhysicsModule>(ws::createBulletPhysics()));
    load(0);
    ws::SceneObject* circle = engine->find("CampCircle");
    ws::SceneObject* fx = engine->find("CampCheckpointFX", true);
    ws::SceneObject* player = engine->find("Player");
    ASSERT_TRUE(circle && fx && player);
    auto* body = player->getComponent<ws::CharacterController>();
    ASSERT_TRUE(body);
    ws::Time::setTimeScale(1);  // the briefing holds the clock; the hunt is on
    engine->frames(2);
    EXPECT_TRUE(circle->activeSelf());
    // Walk the rig from wherever it spawned into the yard, a step a frame.
    for (int i = 0; i < 600 && circle->activeSelf(); ++i) {
        // Height is dropped so that only the distance over the ground steers the walk. The loop
        // ends when the circle switches itself off, or after 600 steps of half a metre, enough for
        // 300 m.
        ws::Vec3 to = circle->transform().position() - player->transform().position();
        to.y = 0;
        const float d = to.length();
        // Scales the offset down to a step of 0.5 m: at 10 m the factor is 0.5 / 10 = 0.05. Closer
        // than half a metre the rig stays put, which also keeps d away from zero in the division.
        if (d > 0.5f) body->move(to * (std::min(d, 0.5f) / d));
        engine->frames(1);
    }
    EXPECT_FALSE(circle->activeSelf()) << "the checkpoint did not go off; the rig is "
                                       << (circle->transform().position() - player->transform().position()).length() << " m away";
    EXPECT_TRUE(fx->activeSelf());
    // 156 frames, or 2.6 s at 60 frames a second, by which time the effect must have switched
    // itself off.
    engine->frames(int(2.6f * 60));
    EXPECT_FALSE(fx->activeSelf()) << "the burst hides itself again";
}

TEST_F(GamePlaySceneTest, TheSceneTablesAreTheLevelTable) {
    load(0);
    auto* hud = ws::findObjectOfType<GamePlay_UI_Handler>();
    auto* levels = ws::findObjectOfType<LevelsContoller>();
    ASSERT_TRUE(hud && levels);
    const auto& table = wildscope::levelTable();
    // The sizes are asserted first because the loop below uses one index for all of these tables.
    ASSERT_EQ(hud->kills.size(), table.size());
    ASSERT_EQ(levels->TargetCount.size(), table.size());
    ASSERT_EQ(levels->TimeCount.size(), table.size());
    for (size_t k = 0; k < table.size(); ++k) {
        EXPECT_EQ(hud->kills[k], table[k].kills) << "level " << k;
        EXPECT_EQ(levels->TargetCount[k], table[k].targets) << "level " << k;
        EXPECT_EQ(levels->TimeCount[k], table[k].seconds) << "level " << k;
        // Child order matters: child k is the template for level k, and its name repeats the level
        // number and the target's name from the table.
        EXPECT_EQ(levels->TargetsObject->child(int(k))->name(), "Target_" + std::to_string(k) + "_" + table[k].targetName);
    }
}

TEST_F(GamePlaySceneTest, EachLevelPlacesItsOwnTargetsAndBriefing) {
    for (int level = 0; level < 15; ++level) {
        load(level);
        auto* hud = ws::findObjectOfType<GamePlay_UI_Handler>();
        auto* levels = ws::findObjectOfType<LevelsContoller>();
        ASSERT_TRUE(hud && levels);
        const std::string tmpl = levels->TargetsObject->child(level)->name();
        int placed = 0;
        // Placed targets stand at the top of the scene and are named after their template plus "_"
        // and a suffix. The templates sit under TargetsObject, so the parent check keeps them out
        // of the count.
        for (ws::SceneObject* t : engine->findObjectsWithTag("Enemy"))
            if (!t->parent() && t->name().rfind(tmpl + "_", 0) == 0) ++placed;
        EXPECT_EQ(placed, levels->TargetCount[size_t(level)]) << "level " << level;
        // The briefing is still up, so no time has run off and the values can be compared exactly.
        EXPECT_EQ(wildscope::Timer::timemanager->time, levels->TimeCount[size_t(level)]);
        auto words = GamePlay_UI_Handler::missionWords(level);
        EXPECT_EQ(hud->Animalname->text, words->headline);
        // Rebuilds the sentence from the scene's own goal and time, so a HUD that used another
        // level's entry would not match.
        EXPECT_EQ(hud->ObjectiveText->text,
                  GamePlay_UI_Handler::missionSentence(hud->kills[size_t(level)], words->middle, levels->TimeCount[size_t(level)]));
        EXPECT_TRUE(hud->ObjectivePanel->activeSelf());
        EXPECT_EQ(levelPlayErrors(), 0) << "level " << level;
    }
}

TEST_F(GamePlaySceneTest, TheTerrainDrawsAsChunksWithLevelsOfDetail) {
    // The null render server keeps count of chunks, cameras and instances, so these can be checked
    // without drawing on a real device.
    auto* render = engine->addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
    load(0);
    ws::SceneObject* terrain = engine->find("Terrain");
    ASSERT_TRUE(terrain);
    auto* tr = terrain->getComponent<ws::TerrainRenderer>();
    ASSERT_TRUE(tr);
    ws::RenderServer& s = render->server();
    EXPECT_FALSE(render->instanceOf(*tr));  // not one full mesh
    EXPECT_GT(s.terrainChunkCount(tr->serverTerrain()), 16);
    engine->frames(2);
    const ws::CameraView* v = nullptr;
    // Keeps a view that has terrain in it; cameras that see none are passed over.
    for (ws::CameraId c : s.camerasByDepth())
        if (const ws::CameraView* seen = s.cameraView(c); seen && !seen->terrains.empty()) v = seen;
    ASSERT_TRUE(v) << "no camera sees the terrain";
    ASSERT_EQ(v->terrains.size(), 1u);
    // Counts the drawn chunks by level of detail; two or more keys mean that different levels were
    // in use within the same view.
    std::map<int, int> perLevel;
    for (const auto& [chunk, lod] : v->terrains[0].chunks) ++perLevel[lod];
    EXPECT_GE(perLevel.size(), 2u);  // near chunks fine, far ones coarse
    EXPECT_GT(s.stats().terrainChunksDrawn, 0);
}

TEST_F(GamePlaySceneTest, ReloadsTakeTheSameRenderSlotsAgain) {
    auto* render = engine->addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
    std::vector<uint32_t> highest;
    // Records the highest instance index in use after each load. If slots were not given back,
    // this number would climb from round to round.
    for (int round = 0; round < 4; ++round) {
        load(0);
        engine->frames(1);
        uint32_t top = 0;
        // Renderers without an instance on the server return an empty id and are skipped.
        for (ws::Renderer* r : engine->findObjectsOfType<ws::Renderer>())
            if (ws::InstanceId id = render->instanceOf(*r)) top = std::max(top, id.index());
        highest.push_back(top);
    }
    // Makes sure the scene really filled slots, since two zeros would also be equal. The
    // comparison below starts from the second load, so it sets one reload against another and
    // leaves the very first load out.
    EXPECT_GT(highest[0], 100u);
    EXPECT_EQ(highest[3], highest[1]);  // nothing piles up from one load to the next
}

TEST_F(GamePlaySceneTest, TwentyLoadsHoldAsManyServerObjectsAsTheFirst) {
    auto* render = engine->addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
    load(0);
    engine->frames(2);
    // A copy of the counts, so the later loads cannot change it. Both samples are taken two frames
    // after a load and so compare the same moment.
    const ws::RenderServer::LiveObjects first = render->server().liveObjects();
    EXPECT_GT(first.meshes, 0u);
    EXPECT_EQ(first.terrains, 1u);
    // Starts at 1 because the load above was the first of the twenty.
    for (int round = 1; round < 20; ++round) {
        load(0);
        engine->frames(2);
    }
    const ws::RenderServer::LiveObjects last = render->server().liveObjects();
    EXPECT_EQ(last.meshes, first.meshes);
    EXPECT_EQ(last.textures, first.textures);
    EXPECT_EQ(last.terrains, first.terrains);
    EXPECT_EQ(last.instances, first.instances);
    EXPECT_EQ(last.particleSystems, first.particleSystems);
}

}  // namespace
}  // namespace levelplay_test
