// The fifteen levels of content/config/levels.json (the game builds the same file in), and the
// counts the gameplay scene is laid out for.
#pragma once

#include <string>
#include <vector>

namespace scenegen {

struct LevelRow {
    std::string animal;  ///< as the level's targets and the objective tracker carry it
    std::string menuName;  ///< as the menu tile names it
    int kills = 0;        ///< kill goal
    int targets = 0;      ///< targets placed
    float seconds = 0;    ///< time limit
};

/// The levels in play order; empty (with a message) when the file cannot be read.
const std::vector<LevelRow>& levels();

/// Target spawn points: at least twice what the largest level needs.
inline constexpr int kTargetPoints = 32;
/// Player spawn points.
inline constexpr int kPlayerPoints = 4;
/// Guns of the shop.
inline constexpr int kGuns = 6;
/// Levels of a mission.
inline constexpr int kLevelsPerMission = 5;

}  // namespace scenegen
