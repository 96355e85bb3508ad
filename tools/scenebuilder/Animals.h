// The living animals of the gameplay scene: each level's target as a roaming animal of its
// species, the dead-body templates, and the wildlife around the targets (herds of prey and the
// predators that hunt them and the player), kept by spawners. The rigs come from the content
// builder's animal table, so bone names match the models and the clips.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/scenebuilder/LevelTables.h"
#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

/// The terrain's own layer: the animals' awareness spheres skip it.
inline constexpr int kTerrainLayer = 10;
/// The animals' hit zones: shots find them, the awareness spheres skip them.
inline constexpr int kHitZoneLayer = 11;
/// One of the layers the shots and the aim pass through; unlike the roaming animals' own layer,
/// it still stands on the terrain, so a body that walks by itself can carry it.
inline constexpr int kWalkThroughLayer = 26;

/// Ground height at (x, z).
using GroundFn = std::function<float(float, float)>;

/// Level `k`'s target template, a child of `parentPath` in the scene.
Obj levelTarget(const LevelRow& row, size_t k, const std::string& parentPath);
/// The wolf that keeps the hunting camp at `at`: it runs down a player who comes close and bites.
Obj campGuard(ws::Vec3 at);
/// The dead bodies, the wildlife templates, their spawners and a herd grazing in view at the start.
std::vector<Obj> buildWildlife(const GroundFn& ground, ws::Vec2 playerSpot);

}  // namespace scenegen
