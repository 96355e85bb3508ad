// The main menu scene (content/scenes/MainMenu.json): the main panel with its privacy box, the
// level selection (missions, levels, landscape, gun shop), the secondary panels, exit and loading
// screens, the showroom and the two menu cameras; and the gun specification prefab the shop
// cards instance (content/prefabs/ui/GunSpecification.json).
#pragma once

#include <string>

namespace scenegen {

/// Writes the scene and the prefab under `contentDir`; false when a file failed.
bool writeMainMenu(const std::string& contentDir);

}  // namespace scenegen
