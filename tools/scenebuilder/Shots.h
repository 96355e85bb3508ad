// What a shot needs in the gameplay scene: the bullet template with its impact effects, the action
// camera with its presets, the slow-motion entry point, the aim display and the help overlay; and,
// on the objects the rest of the generator builds, what a bullet meets: hit zones on the target
// templates, colliders on trees and rocks, and the aim ray on the first-person camera.
#pragma once

#include <vector>

#include "engine/core/Data.h"
#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

/// The root objects of the shot.
std::vector<Obj> buildShots();
/// Adds hit zones, scenery colliders and the aim ray to the scene's root objects.
void dressForShots(std::vector<ws::Data>& roots);
/// Writes the bullet's and the effects' materials under `contentDir`.
bool writeShotAssets(const std::string& contentDir);

}  // namespace scenegen
