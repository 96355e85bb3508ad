// The fifteen levels as content/config/levels.json holds them. The file is built into the game (the
// gameplay scene's per-level tables are written from the same file), so the mission texts need no
// content folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wildscope {

struct LevelRow {
    std::string animal;      ///< as the menu tile names it
    std::string targetName;  ///< as the level's targets and the objective tracker carry it
    int kills = 0;           ///< kill goal
    int targets = 0;         ///< targets placed
    float seconds = 0;       ///< time limit
    std::string headline;    ///< mission headline, spaces included
    std::string middle;      ///< middle of the mission sentence
};

/// The built-in table, parsed on first use; empty (with an error in the log) when it is broken.
const std::vector<LevelRow>& levelTable();
/// Parses a level table document; on a fault returns no rows and says why in `error`.
std::vector<LevelRow> parseLevelTable(std::string_view text, std::string& error);

}  // namespace wildscope
