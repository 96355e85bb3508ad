// The buttons a player presses, in order, to get from each screen to the hunt of a level.
#pragma once

#include <string>
#include <vector>

namespace wildscope {

/// The briefing's OK button in the gameplay scene.
inline constexpr const char* kBriefingOk = "ObjectiveOkBtn";

/// The landscape the bot hunts a level in: the forest and the snow by turns, so both are played.
std::string landscapeFor(int level);

/// Button names or paths for `scene`: the consent answer, or the main menu's way to the level's
/// mission, level, landscape ("Forest" or "Snow"), the free rifle and the start. Empty for other scenes.
std::vector<std::string> menuRoute(const std::string& scene, int level, const std::string& landscape);

}  // namespace wildscope
