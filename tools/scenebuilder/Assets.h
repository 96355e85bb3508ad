// The low-poly models (content/models) and materials (content/materials) the gameplay scene uses:
// trees, rocks, cliffs, brush, dirt, a cabin and a watchtower, fences, the pond, placeholder
// bodies for the fifteen target kinds; the plain material of the rifle parts, the snow and forest
// material of each renderer group, two skies and water.
#pragma once

#include <string>

namespace scenegen {

/// Writes every model and material under `contentDir`; false when a file could not be written.
bool writeAssets(const std::string& contentDir);

}  // namespace scenegen
