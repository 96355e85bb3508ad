// The hunting ground behind the main menu: the gameplay terrain (same generator settings, so the
// loaded height map is shared), a wood around the middle, the forest sky and fog, a sun, the
// flyover that moves the menu camera, and the looped menu tune.
#pragma once

#include <vector>

#include "engine/core/Data.h"

namespace scenegen {

/// The root objects of the backdrop.
std::vector<ws::Data> buildMenuBackdrop();
/// The flyover fields of the camera behind the menu panels.
ws::Data menuFlyover();

}  // namespace scenegen
