/*
 * Takes the base folder from the first usable source (XDG_DATA_HOME, HOME, then the current
 * folder) and creates the game's folder beneath it. Filesystem calls report through error codes,
 * so a failure to create it is logged and the caller still gets a path.
 */
#include "engine/core/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace ws {
namespace {
// Unset, empty and relative values all give an empty string, which sends the caller to its next
// choice.
std::string envPath(const char* name) {
    const char* v = std::getenv(name);
    // The base-directory rules say a relative value is invalid and must be ignored.
    if (!v || v[0] != '/') return {};
    return v;
}
}  // namespace

std::string defaultDataDir() {
    std::filesystem::path base;
    if (std::string xdg = envPath("XDG_DATA_HOME"); !xdg.empty()) {
        base = xdg;
    } else if (std::string home = envPath("HOME"); !home.empty()) {
        // HOME=/home/user ends as /home/user/.local/share/wildscope.
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        Log::warning("Neither XDG_DATA_HOME nor HOME is set; keeping game data in the current folder");
        std::error_code cwdError;
        base = std::filesystem::current_path(cwdError);
        if (cwdError) base = ".";
    }
    std::filesystem::path dir = base / "wildscope";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::error("Cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir.string();
}

}  // namespace ws
