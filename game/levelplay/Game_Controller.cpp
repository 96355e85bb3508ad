/*
 * Applies the chosen landscape once, in onCreate, from two static flags that must be set before
 * the scene is created. Each dressing sets fog, sky, materials and ambience through the shared
 * helpers, which take the snow or forest side as an argument.
 */
#include "game/levelplay/Game_Controller.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderSettings.h"

namespace wildscope {

namespace {
// Empty renderer slots are skipped, but an empty material is still handed on as null to the
// renderers of the group.
void paint(const std::vector<ws::Ref<ws::Renderer>>& group, const ws::Ref<ws::Material>& m) {
    for (const auto& r : group)
        if (r) r->setMaterial(m.getOrNull());
}
// Switches the old ambience off before the new one on, so this call does not make both active
// together. Either may be unassigned.
void hear(const ws::Ref<ws::SceneObject>& on, const ws::Ref<ws::SceneObject>& off) {
    if (off) off->setActive(false);
    if (on) on->setActive(true);
}
}  // namespace

void Game_Controller::onCreate() {
    // The order decides the result when both flags are set: forest replaces the fog, sky,
    // materials and ambience, while the hidden water and the snowfall from the snow pass remain.
    if (Snow) dressSnow();
    if (Forest) dressForest();
}

// A list that is too short keeps the current sky and logs an error; with one entry, snow finds its
// sky at 0 and forest reports index 1.
void Game_Controller::setSky(size_t index) {
    if (index < skyboxes.size()) ws::RenderSettings::setSkybox(skyboxes[index].getOrNull());
    else ws::Log::error("Game_Controller: no sky box " + std::to_string(index));
}

// One flag picks the same side of each pair, so a new renderer group needs its pair of materials
// and a line here to follow both landscapes.
void Game_Controller::paintGroups(bool snow) {
    paint(CliffMesh, snow ? SnowCliff : ForestCliff);
    paint(DirtEdgeMesh, snow ? SnowDirtEdge : ForestDirtEdge);
    paint(GroundBrushMesh, snow ? SnowGroudBrush : ForestGroudBrush);
    paint(TreeMesh, snow ? SnowTrees : ForestTrees);
    paint(WallMesh, snow ? SnowWallRoof : ForestWallRoof);
    paint(PipeMesh, snow ? SnowPiper : ForestPiper);
    paint(TerrainMesh, snow ? SnowTerrain : ForestTerrain);
    paint(TexFasedMesh, snow ? SnowTexFased : ForestTexFased);
}

// Expects water and Snowfalling to be assigned, as they are used without a test, unlike the
// ambience objects.
void Game_Controller::dressSnow() {
    water->setActive(false);
    Snowfalling->setActive(true);
    ws::RenderSettings::setFog(true);
    ws::RenderSettings::setFogDensity(kSnowFogDensity);
    ws::RenderSettings::setFogColor(ws::Color::rgb8(152, 152, 152, 255));
    setSky(0);
    paintGroups(true);
    hear(SnowAmbience, ForestAmbience);
}

void Game_Controller::dressForest() {
    // Water and snowfall keep the state the scene was saved with.
    ws::RenderSettings::setFog(true);
    // Lower density than the snow fog, 0.008 against 0.013, so the forest view reaches further.
    ws::RenderSettings::setFogDensity(kForestFogDensity);
    ws::RenderSettings::setFogColor(ws::Color::rgb8(198, 164, 89, 255));
    setSky(1);
    paintGroups(false);
    hear(ForestAmbience, SnowAmbience);
}

void Game_Controller::reflect(ws::TypeBuilder<Game_Controller>& t) {
    using G = Game_Controller;
    // After the scene's own render settings have been applied, so the dressing wins.
    t.order(50)
        .field("Snowfalling", &G::Snowfalling)
        .field("SnowAmbience", &G::SnowAmbience)
        .field("ForestAmbience", &G::ForestAmbience)
        .field("water", &G::water)
        .field("Raining", &G::Raining)
        .field("SnowCliff", &G::SnowCliff)
        .field("ForestCliff", &G::ForestCliff)
        .field("SnowDirtEdge", &G::SnowDirtEdge)
        .field("ForestDirtEdge", &G::ForestDirtEdge)
        .field("SnowGroudBrush", &G::SnowGroudBrush)
        .field("ForestGroudBrush", &G::ForestGroudBrush)
        .field("SnowTrees", &G::SnowTrees)
        .field("ForestTrees", &G::ForestTrees)
        .field("SnowWallRoof", &G::SnowWallRoof)
        .field("ForestWallRoof", &G::ForestWallRoof)
        .field("SnowPiper", &G::SnowPiper)
        .field("ForestPiper", &G::ForestPiper)
        .field("SnowTerrain", &G::SnowTerrain)
        .field("ForestTerrain", &G::ForestTerrain)
        .field("SnowTexFased", &G::SnowTexFased)
        .field("ForestTexFased", &G::ForestTexFased)
        .field("CliffMesh", &G::CliffMesh)
        .field("DirtEdgeMesh", &G::DirtEdgeMesh)
        .field("GroundBrushMesh", &G::GroundBrushMesh)
        .field("TreeMesh", &G::TreeMesh)
        .field("WallMesh", &G::WallMesh)
        .field("PipeMesh", &G::PipeMesh)
        .field("TerrainMesh", &G::TerrainMesh)
        .field("TexFasedMesh", &G::TexFasedMesh)
        .field("skyboxes", &G::skyboxes);
}

}  // namespace wildscope
