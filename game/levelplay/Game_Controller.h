// Dresses the gameplay scene as snow or forest at set-up, from the environment chosen in the menu:
// water and snowfall, fog, the sky box and the materials of eight renderer groups. Snow runs
// first, then forest independently (so both flags give a forest look over snow). Neither flag
// leaves the scene as saved. Depends on the render settings and renderers; nothing after set-up.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Game_Controller : public ws::Component {
public:
    /// The snow environment was chosen (set by the level selection).
    static inline bool Snow = false;
    /// The forest environment was chosen (set by the level selection).
    static inline bool Forest = false;

    static constexpr float kSnowFogDensity = 0.013f;
    static constexpr float kForestFogDensity = 0.008f;

    ws::Ref<ws::SceneObject> Snowfalling;
    ws::Ref<ws::SceneObject> water;
    /// Carried for the scene editor.
    ws::Ref<ws::SceneObject> Raining;
    /// The looped ambience of each landscape; the chosen one is switched on, the other off.
    ws::Ref<ws::SceneObject> SnowAmbience;
    ws::Ref<ws::SceneObject> ForestAmbience;

    ws::Ref<ws::Material> SnowCliff, ForestCliff;
    ws::Ref<ws::Material> SnowDirtEdge, ForestDirtEdge;
    ws::Ref<ws::Material> SnowGroudBrush, ForestGroudBrush;
    ws::Ref<ws::Material> SnowTrees, ForestTrees;
    ws::Ref<ws::Material> SnowWallRoof, ForestWallRoof;
    ws::Ref<ws::Material> SnowPiper, ForestPiper;
    ws::Ref<ws::Material> SnowTerrain, ForestTerrain;
    ws::Ref<ws::Material> SnowTexFased, ForestTexFased;

    std::vector<ws::Ref<ws::Renderer>> CliffMesh;
    std::vector<ws::Ref<ws::Renderer>> DirtEdgeMesh;
    std::vector<ws::Ref<ws::Renderer>> GroundBrushMesh;
    std::vector<ws::Ref<ws::Renderer>> TreeMesh;
    std::vector<ws::Ref<ws::Renderer>> WallMesh;
    std::vector<ws::Ref<ws::Renderer>> PipeMesh;
    std::vector<ws::Ref<ws::Renderer>> TerrainMesh;
    std::vector<ws::Ref<ws::Renderer>> TexFasedMesh;

    /// Entry 0 the snow sky, entry 1 the forest sky.
    std::vector<ws::Ref<ws::Material>> skyboxes;

    void onCreate() override;

    static void reflect(ws::TypeBuilder<Game_Controller>& t);

private:
    void dressSnow();
    void dressForest();
    /// Each group with the material picked from its (snow, forest) pair.
    void paintGroups(bool snow);
    void setSky(size_t index);
};

}  // namespace wildscope
