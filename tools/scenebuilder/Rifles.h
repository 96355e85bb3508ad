// The six rifles of the shared table as the menus show them: the low-poly model descriptions in
// content/models/guns/ (composed by the engine's mesh builder when a scene loads; the showroom and
// the first-person rig use them), one prefab per rifle in content/prefabs/guns/, and the figures
// of the shop cards.
#pragma once

#include <string>
#include <vector>

namespace scenegen {

struct GunCard {
    std::string name, calibre, price;
    double damage, range, zoom, stability;  ///< the four bars, 0..1
    int magazine;
};

/// One card per row of the rifle table.
std::vector<GunCard> gunCards();
/// Writes the models and prefabs under `contentDir`; false when a file failed.
bool writeRifles(const std::string& contentDir);

}  // namespace scenegen
