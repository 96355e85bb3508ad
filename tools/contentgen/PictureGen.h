// The pictures packaged with the game and read at start-up: the splash and the two consent
// screens (box not ticked, box ticked), JPEG with their text drawn in. File names are the game
// identifier followed by the fixed picture name ("wildscopeUserSplash.jpg").
// Depends on Canvas, Noise and a TrueType font. Limits: English text only, 1280 x 720.
#pragma once

#include <string>

namespace ws::contentgen {

/// Writes the splash and consent pictures into `dir`; false if the font or a file failed.
bool generatePictures(const std::string& dir, const std::string& gameId, const std::string& fontPath);

}  // namespace ws::contentgen
