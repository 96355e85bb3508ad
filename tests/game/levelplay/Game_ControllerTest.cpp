/*
 * Checks how Game_Controller dresses the landscape from its static Snow and Forest flags: water,
 * snowfall, fog, sky, ambience objects and the materials of its renderer groups. The flags have to
 * be set before the inactive "Environment" object is switched on, because activation triggers the
 * dressing. controller() builds that object and records its groups in `all`, and expectPainted()
 * walks the record to compare each renderer with its group's material. The last test loads a JSON
 * scene instead, to set the dressing against a RenderSettings component in the same scene.
 */
#include "game/levelplay/Game_Controller.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::Game_Controller;

class EnvironmentTest : public LevelPlayTest {
protected:
    ws::Material* material(const std::string& name) {
        return static_cast<ws::Material*>(engine->assets().add(typeid(ws::Material), name, std::make_unique<ws::Material>()));
    }
    ws::Renderer* renderer(const std::string& name) {
        auto* r = make(name)->addComponent<ws::MeshRenderer>();
        r->setSharedMaterial(saved);
        return r;
    }
    /// A controller with one renderer per group (two for trees, none for pipes).
    Game_Controller* controller() {
        // Must come before the first renderer() call, which hands `saved` to each new renderer as
        // its starting material.
        saved = material("saved");
        // Left inactive on return, so a test can still set flags and fields before it activates
        // the object and the dressing runs.
        auto* o = make("Environment", nullptr, false);
        auto* g = o->addComponent<Game_Controller>();
        g->water = make("water");
        g->Snowfalling = make("Snowfalling");
        g->Snowfalling->setActive(false);
        struct Group {
            std::vector<ws::Ref<ws::Renderer>>* list;
            ws::Ref<ws::Material>* snow;
            ws::Ref<ws::Material>* forest;
            const char* name;
            int count;
        };
        // The entries point at the controller's own fields, so the loop below fills the component
        // in place.
        const Group groups[] = {
            {&g->CliffMesh, &g->SnowCliff, &g->ForestCliff, "Cliff", 1},
            {&g->DirtEdgeMesh, &g->SnowDirtEdge, &g->ForestDirtEdge, "DirtEdge", 1},
            {&g->GroundBrushMesh, &g->SnowGroudBrush, &g->ForestGroudBrush, "GroudBrush", 1},
            {&g->TreeMesh, &g->SnowTrees, &g->ForestTrees, "Trees", 2},
            {&g->WallMesh, &g->SnowWallRoof, &g->ForestWallRoof, "WallRoof", 1},
            {&g->PipeMesh, &g->SnowPiper, &g->ForestPiper, "Piper", 0},
            {&g->TerrainMesh, &g->SnowTerrain, &g->ForestTerrain, "Terrain", 1},
            {&g->TexFasedMesh, &g->SnowTexFased, &g->ForestTexFased, "TexFased", 1},
        };
        for (const Group& gr : groups) {
            *gr.snow = material(std::string("Snow") + gr.name);
            *gr.forest = material(std::string("Forest") + gr.name);
            // Trees gets Trees_0 and Trees_1, which shows that a whole list is painted; Piper has
            // a count of 0, so its list stays empty and the dressing has to cope with that.
            for (int i = 0; i < gr.count; ++i) gr.list->emplace_back(renderer(std::string(gr.name) + "_" + std::to_string(i)));
            all.push_back({gr.list, gr.snow, gr.forest});
        }
        // The order matters: the snow tests expect index 0 as the sky and the forest tests index
        // 1.
        g->skyboxes = {ws::Ref<ws::Material>(material("sky_snow")), ws::Ref<ws::Material>(material("sky_forest"))};
        return g;
    }
    /// Every renderer of every group carries the snow (or forest) material of its group.
    void expectPainted(bool snow) {
        // Compares material pointers, not contents. A group with an empty list passes without a
        // check.
        for (const auto& [list, s, f] : all)
            for (const auto& r : *list) EXPECT_EQ(r->sharedMaterial(), snow ? s->getOrNull() : f->getOrNull()) << r->objectName();
    }
    // Pointers into a live Game_Controller, usable only as long as that component exists.
    struct Painted {
        std::vector<ws::Ref<ws::Renderer>>* list;
        ws::Ref<ws::Material>* snow;
        ws::Ref<ws::Material>* forest;
    };
    // Grows by one entry per group on each controller() call, so a test that builds a second
    // controller has to clear it first.
    std::vector<Painted> all;
    ws::Material* saved = nullptr;
};

TEST_F(EnvironmentTest, Snow) {
    Game_Controller::Snow = true;
    Game_Controller* g = controller();
    g->object().setActive(true);
    // Both objects start the other way round in controller(), water on and snowfall off, so these
    // two checks can pass only if the dressing switched them.
    EXPECT_FALSE(g->water->activeSelf());
    EXPECT_TRUE(g->Snowfalling->activeSelf());
    EXPECT_TRUE(ws::RenderSettings::fog());
    EXPECT_FLOAT_EQ(ws::RenderSettings::fogDensitySetting(), 0.013f);
    EXPECT_EQ(ws::RenderSettings::fogColorSetting(), ws::Color::rgb8(152, 152, 152, 255));
    EXPECT_EQ(ws::RenderSettings::skybox(), g->skyboxes[0].getOrNull());
    expectPainted(true);
}

TEST_F(EnvironmentTest, ForestLeavesWaterAndSnowfallAsSaved) {
    Game_Controller::Forest = true;
    Game_Controller* g = controller();
    g->object().setActive(true);
    EXPECT_TRUE(g->water->activeSelf());
    EXPECT_FALSE(g->Snowfalling->activeSelf());
    EXPECT_FLOAT_EQ(ws::RenderSettings::fogDensitySetting(), 0.008f);
    EXPECT_EQ(ws::RenderSettings::fogColorSetting(), ws::Color::rgb8(198, 164, 89, 255));
    EXPECT_EQ(ws::RenderSettings::skybox(), g->skyboxes[1].getOrNull());
    expectPainted(false);
}

// The flags do not exclude each other. Snow still hides the water and starts the snowfall, but
// where both flags set the same thing forest wins: fog density is 0.008 rather than 0.013, and the
// sky is index 1.
TEST_F(EnvironmentTest, BothFlagsGiveAForestLookOverFallingSnow) {
    Game_Controller::Snow = true;
    Game_Controller::Forest = true;
    Game_Controller* g = controller();
    g->object().setActive(true);
    EXPECT_FALSE(g->water->activeSelf());
    EXPECT_TRUE(g->Snowfalling->activeSelf());
    EXPECT_FLOAT_EQ(ws::RenderSettings::fogDensitySetting(), 0.008f);
    EXPECT_EQ(ws::RenderSettings::skybox(), g->skyboxes[1].getOrNull());
    expectPainted(false);
}

TEST_F(EnvironmentTest, NeitherFlagKeepsTheSavedLook) {
    Game_Controller* g = controller();
    g->object().setActive(true);
    EXPECT_TRUE(g->water->activeSelf());
    // No fog and no sky are what the fixture's RenderSettings::reset() leaves, so these values
    // show that nothing was written.
    EXPECT_FALSE(ws::RenderSettings::fog());
    EXPECT_EQ(ws::RenderSettings::skybox(), nullptr);
    for (const auto& p : all)
        for (const auto& r : *p.list) EXPECT_EQ(r->sharedMaterial(), saved);
}

TEST_F(EnvironmentTest, TheChosenLandscapeIsTheOneHeard) {
    struct Case {
        bool snow, forest;
        bool snowHeard, forestHeard;
    };
    // The four flag pairs cover every combination; with both set, only the forest ambience is
    // expected, as with the sky and the materials.
    for (Case c : {Case{true, false, true, false}, Case{false, true, false, true}, Case{true, true, false, true},
                   Case{false, false, false, false}}) {
        Game_Controller::Snow = c.snow;
        Game_Controller::Forest = c.forest;
        // Drops the records of the previous round's controller. Its scene objects stay, so the
        // checks below go through the new controller's references and not through names.
        all.clear();
        Game_Controller* g = controller();
        // Both start inactive, so an active one can only have been switched on by the dressing.
        g->SnowAmbience = make("SnowAmbience", nullptr, false);
        g->ForestAmbience = make("ForestAmbience", nullptr, false);
        g->object().setActive(true);
        EXPECT_EQ(g->SnowAmbience->activeSelf(), c.snowHeard) << c.snow << c.forest;
        EXPECT_EQ(g->ForestAmbience->activeSelf(), c.forestHeard) << c.snow << c.forest;
    }
}

TEST_F(EnvironmentTest, DressingRunsAfterTheScenesOwnRenderSettings) {
    Game_Controller::Snow = true;
    // Sky comes after Environment in the list and asks for no fog and a density of 0.5. Finding
    // fog on at 0.013 shows that the dressing has the last word whatever the list order.
    const char* json = R"({"objects": [
        {"name": "Environment", "components": [{"type": "Game_Controller", "fields": {"water": "water", "Snowfalling": "Snowfalling"}}]},
        {"name": "Sky", "components": [{"type": "RenderSettings", "fields": {"fog": false, "fogDensity": 0.5}}]},
        {"name": "water"}, {"name": "Snowfalling", "active": false}
    ]})";
    ASSERT_TRUE(loadJson("Game_Play", json));
    EXPECT_TRUE(ws::RenderSettings::fog());
    EXPECT_FLOAT_EQ(ws::RenderSettings::fogDensitySetting(), 0.013f);
    // The scene gives the controller no skyboxes, so asking for index 0 must log one error, and
    // the fog checks above show that the rest of the dressing went ahead.
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "Game_Controller: no sky box 0"), 1);
}

}  // namespace
}  // namespace levelplay_test
