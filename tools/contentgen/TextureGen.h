// The game's generated textures (PNG): crosshair, scope overlay, button and panel sprites, icons,
// the prize wheel, and tileable ground, bark and leaf textures.
// Depends on Canvas and Noise. Limits: fixed designs and sizes, seeded so every run is identical.
#pragma once

#include <string>

namespace ws::contentgen {

/// Writes every texture into `dir` (which must exist); false if any file failed.
bool generateTextures(const std::string& dir);

}  // namespace ws::contentgen
