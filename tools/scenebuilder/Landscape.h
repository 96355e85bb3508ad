// The 3D side of the gameplay scene: render settings, sun, the terrain, the landscape dressing in
// its eight renderer groups with the environment controller, water and snowfall, the player rigs
// with the first-person camera, the player and target spawn points on the ground, and the fifteen
// target templates. Everything that stands on the ground is placed from the terrain's own height
// generator, so it sits where the game's terrain will be.
#pragma once

#include <vector>

#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

/// The root objects of the 3D side.
std::vector<Obj> buildLandscape();
/// The hunting ground's terrain object (height map only; renderer and collider are the caller's).
/// `walkable` false keeps it out of the navigation bake.
Obj huntingGround(bool walkable);
/// The ground height of the hunting ground at world (x, z).
float huntingGroundHeight(float x, float z);

}  // namespace scenegen
