// The windowed game: an SDL window with the GL renderer, window events into the input facade, the
// user interface drawn as the renderer's overlay, and screenshots.
#pragma once

#include "app/GameSetup.h"

namespace ws {
class Engine;
}

namespace wildscope {

/// Runs the game in a window; returns -1 when no window could be opened (the caller goes headless).
int runWindowed(ws::Engine& engine, const GameOptions& opt);

}  // namespace wildscope
