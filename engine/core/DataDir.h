// Where the game keeps its stored settings and records on desktop Linux:
// $XDG_DATA_HOME/wildscope, or ~/.local/share/wildscope when that variable is unset or not absolute.
// Depends on the standard library and the log. Limits: desktop only; an Android build passes its
// own folder (--data-dir) instead.
#pragma once

#include <string>

namespace ws {

/// The user's data folder for the game, created (with its parents) when missing. A folder that
/// cannot be created is logged as an error and its path is still returned.
std::string defaultDataDir();

}  // namespace ws
