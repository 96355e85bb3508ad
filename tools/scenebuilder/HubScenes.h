// The two small screens of the build list between the menu and the hunt: "vehicleSelection" (the
// selection screen the menu's play script call opens) and "MiniGame" (the way into the rewards
// screen). Each leads on by build position.
#pragma once

#include <string>

namespace scenegen {

/// Writes both scenes under `contentDir`; false when a file failed.
bool writeHubScenes(const std::string& contentDir);

}  // namespace scenegen
