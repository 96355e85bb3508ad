/*
 * Builds two small scenes as data and writes them out as compact JSON. Both come from one layout
 * function: a title, a blurb and a centred row of buttons on a stretched panel, with the camera,
 * click sound, ads and handler as separate root objects beside the canvas. A button knows its
 * destination by build position alone, so the two constants must follow the order of the build
 * list.
 */
#include "tools/scenebuilder/HubScenes.h"

#include "tools/scenebuilder/Widgets.h"

namespace scenegen {

namespace {

using namespace widgets;

// Build positions of the menu and the rewards screen.
constexpr int kMenuBuildIndex = 1;
constexpr int kSpinWheelBuildIndex = 2;

struct Exit {
    const char* name;
    const char* caption;
    int buildIndex;
};

ws::Data hub(const char* title, const char* blurb, std::initializer_list<Exit> exits, Recs panelComps) {
    Recs kids = {label("Title", title, {0, 120}, {900, 70}, {48, kGold, 4, true}), label("Blurb", blurb, {0, 40}, {900, 60}, {24, kLight})};
    // Starts the row half its length to the left so it stays centred: one exit sits at 0, two at
    // -130 and 130. The step of 260 leaves 20 between buttons 240 wide. The cast to int keeps the
    // negative product out of unsigned arithmetic.
    int x = -130 * (int(exits.size()) - 1);
    for (const Exit& e : exits) {
        kids.push_back(button(e.name, e.caption, {x, -80}, {240, 64}, {bind("Handling", "Handling", "swtich", e.buildIndex), click()}, {.font = 26}));
        x += 260;
    }
    Recs comps = {stretch(), image({0.08, 0.12, 0.1, 1}, {.raycast = false})};
    append(comps, panelComps);
    Recs objects = {
        rec({{"name", "MainCamera"}, {"components", {comp("Camera", rec({{"clearFlags", 2}, {"backgroundColor", {0.1, 0.16, 0.12, 1}}}))}}}),
        rec({{"name", "ButtonClickSound"}, {"components", {comp("AudioSource", rec({{"clip", "click"}, {"playOnAwake", false}}))}}}),
        rec({{"name", "TolvaraAds"}, {"components", {comp("TolvaraAds", rec({{"userConsent", false}}))}}}),
        rec({{"name", "Canvas"},
             {"layer", kUiLayer},
             {"components", {rec({{"type", "RectTransform"}}), comp("Canvas", rec({{"sortingOrder", 0}}))}},
             {"children", {node("Panel", comps, kids)}}}),
        rec({{"name", "Handling"},
             {"components", {comp("Handling", rec({{"panel", "Canvas/Panel"}, {"anim", "Handling"}})), rec({{"type", "Animator"}, {"enabled", false}})}}}),
    };
    return rec({{"objects", list(objects)}});
}

}  // namespace

bool writeHubScenes(const std::string& contentDir) {
    // A selection screen carries its ad slot: an interstitial, then the smart banner.
    bool ok = writeFile(contentDir + "/scenes/vehicleSelection.json",
                        writeJson(hub("CHOOSE YOUR HUNT", "Missions, levels and rifles wait in the menu.",
                                      {{"MissionsBtn", "MISSIONS", kMenuBuildIndex}}, {comp("SelectionSceneAds")}),
                                  Layout::Compact));
    // &= still evaluates the second write when the first has failed, so both files are attempted
    // and either failure makes the result false.
    ok &= writeFile(contentDir + "/scenes/MiniGame.json",
                    writeJson(hub("MINI GAMES", "Spin the wheels and open the chests for coins, diamonds and gems.",
                                  {{"PlayBtn", "PLAY", kSpinWheelBuildIndex}, {"MenuBtn", "MENU", kMenuBuildIndex}}, {}),
                              Layout::Compact));
    return ok;
}

}  // namespace scenegen
