// The bot's run: from the consent screen through the menus into a level and to its end, with a
// short report. Used by `--autoplay` and by the play scripts' `autoplay` command.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace ws {
class Engine;
}

namespace wildscope {

struct AutoplayOptions {
    int level = 0;
    std::uint32_t seed = 1;
    /// Unscaled seconds after which an undecided run is given up.
    double giveUpAfter = 3600;
};

/// Levels the bot can be asked for.
inline constexpr int kAutoplayLevels = 15;

/// Runs one frame of the game; false when the window ends the run (closed, or its screenshot
/// taken). The window's loop passes one that also pumps and paces the window.
using AutoplayFrame = std::function<bool()>;

/// Plays the level from the active scene (the consent screen when there is none) and prints the
/// report to `out`. Returns 0 when the level was won, 1 when it was lost or not decided. Without
/// `frame` each frame is a plain engine frame.
int runAutoplay(ws::Engine& engine, const AutoplayOptions& opt, std::ostream& out, const AutoplayFrame& frame = {});

}  // namespace wildscope
