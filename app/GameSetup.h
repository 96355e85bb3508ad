// Builds the running game: stored settings and analytics in the data folder, the type registry,
// the engine with its modules (real backends, or null ones headless), then runs the window loop,
// a play script or the headless demonstration.
#pragma once

#include <cstdint>
#include <string>

namespace wildscope {

struct GameOptions {
    bool headless = false;
    std::string play;
    double step = 1.0 / 60.0;
    std::string dataDir;
    bool fresh = false;
    std::string contentDir;
    std::string scene;
    bool fullscreen = false;
    bool touch = false;
    bool freeMovers = false;  ///< the debug movers in the scenes answer the keys
    int width = 1280, height = 720;
    std::string screenshot;
    int frames = 0;
    double seconds = 0;
    bool autoplay = false;  ///< the hunting bot plays one level (in the window unless headless)
    int level = 0;
    std::uint32_t seed = 1;
};

int runGame(const GameOptions& opt);

}  // namespace wildscope
