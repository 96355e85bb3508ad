/*
 * Picks a landscape by whether the level is even or odd, and lists a scene's buttons in press
 * order.
 */
#include "game/bot/MenuRoute.h"

namespace wildscope {

std::string landscapeFor(int level) { return level % 2 == 0 ? "Forest" : "Snow"; }

std::vector<std::string> menuRoute(const std::string& scene, int level, const std::string& landscape) {
    if (scene == "Consent") return {"Canvas/consentad_untickpanel/OkButton"};
    // Five levels share a mission: level 7 presses Mission_1, then Levels_7.
    if (scene == "MainMenu")
        return {"Playbtn", "Mission_" + std::to_string(level / 5), "Levels_" + std::to_string(level), landscape + "Btn",
                "GunThumb_0", "Start_button"};
    return {};
}

}  // namespace wildscope
