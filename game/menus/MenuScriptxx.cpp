/*
 * Button handlers of a menu, which mostly show and hide scene objects. The rating dialog runs from
 * RateUs through ActivateStars, which decides whether OnSubmit can be reached, and OnReset puts
 * the stars back to unrated. The more-apps panel opens in two steps, panel first and icons by a
 * delayed call, and OnCancel hides both. Lists go through the checked helpers, so an empty entry
 * throws and the rest of that handler does not run.
 */
#include "game/menus/MenuScriptxx.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "engine/services/Platform.h"
#include "game/menus/SceneLists.h"

namespace wildscope {

namespace {
constexpr float kIconDelay = 1.1f;
constexpr int kSpinWheelBuildIndex = 1;
// Four stars and more go to the store page; fewer get a thank-you.
constexpr int kSubmitFromStar = 3;
}  // namespace

void MenuScriptxx::onStart() {
    // Play sets this volume to 0, so it has to be raised again when the menu starts.
    Gamesounds->volume = 1;
    isExit = false;
    isLevelSelection = false;
    isSettingsPanel = false;
}

void MenuScriptxx::MoreApps() {
    MoreAppsPanel->setActive(true);
    Adicon->setActive(false);
    // The string has to match the name under which reflect registers icon, so rename both
    // together.
    invokeLater("icon", kIconDelay);
}

void MenuScriptxx::icon() { menus::setAllActive(adiconsmoreapps, true, "adiconsmoreapps"); }

void MenuScriptxx::OnCancel() {
    MoreAppsPanel->setActive(false);
    Adicon->setActive(true);
    menus::setAllActive(adiconsmoreapps, false, "adiconsmoreapps");
}

void MenuScriptxx::OnMoreAppsPanel() { ws::Platform::openUrl(moreAppsUrl); }

void MenuScriptxx::RateUs() {
    RateUsPanel->setActive(true);
    Adicon->setActive(false);
}

// Everything is cleared first, so going from five stars down to two leaves no extra star lit. With
// five stars in the row, i = 3 lights entries 0 to 3 and shows the submit button, i = 1 lights two
// and shows the thanks, and a negative i lights none and thanks.
void MenuScriptxx::ActivateStars(int i) {
    submitButton->setActive(false);
    ThanksText->setActive(false);
    menus::setAllActive(FilledStars, false, "FilledStars");
    if (i < 0) {
        ThanksText->setActive(true);
        return;
    }
    // A star number beyond the row fills the whole row.
    const int last = std::min(i, int(FilledStars.size()) - 1);
    // With an empty row last is -1 and the loop does not run; the size is cast to int before the
    // subtraction so that it cannot wrap around.
    for (int s = 0; s <= last; ++s) menus::entryAt(FilledStars, s, "FilledStars").setActive(true);
    // Decided on i, not on the capped last, so a short row still offers the submit button for a
    // high choice.
    if (i >= kSubmitFromStar) submitButton->setActive(true);
    else ThanksText->setActive(true);
}

void MenuScriptxx::OnSubmit() { ws::Platform::openUrl(rateUrl); }

// Resets only the contents of the dialog and brings back the icon that RateUs hid; RateUsPanel
// itself is left as it is.
void MenuScriptxx::OnReset() {
    menus::setAllActive(EmptyStars, true, "EmptyStars");
    menus::setAllActive(FilledStars, false, "FilledStars");
    submitButton->setActive(false);
    ThanksText->setActive(false);
    Adicon->setActive(true);
}

void MenuScriptxx::PrivacyPolicy() { isPrivacyPolicy = false; }

void MenuScriptxx::Play() {
    // Shown before the load is requested, so the panel is already active when the scene changes.
    loadingpanel->setActive(true);
    Gamesounds->volume = 0;
    ws::SceneManager::loadScene("vehicleSelection");
}

// Chosen by position, unlike Play, which goes by name: reordering the build's scenes changes where
// this leads.
void MenuScriptxx::OnSpinWheel() { ws::SceneManager::loadScene(kSpinWheelBuildIndex); }

void MenuScriptxx::YesExit() { ws::Application::quit(); }

void MenuScriptxx::shop() { WatchVideo->setActive(true); }

void MenuScriptxx::No() { WatchVideo->setActive(false); }

void MenuScriptxx::EnableMenu(ws::SceneObject* menu) {
    if (!menu) {
        ws::Log::error("MenuScriptxx.EnableMenu: no menu object given");
        return;
    }
    // Under a hidden parent the flag still flips, though nothing is seen until the parent is
    // shown.
    menu->setActive(!menu->activeSelf());
}

void MenuScriptxx::reflect(ws::TypeBuilder<MenuScriptxx>& t) {
    t.field("WatchVideo", &MenuScriptxx::WatchVideo)
        .field("loadingpanel", &MenuScriptxx::loadingpanel)
        .field("MoreAppsPanel", &MenuScriptxx::MoreAppsPanel)
        .field("RateUsPanel", &MenuScriptxx::RateUsPanel)
        .field("Gamesounds", &MenuScriptxx::Gamesounds)
        .field("EmptyStars", &MenuScriptxx::EmptyStars)
        .field("FilledStars", &MenuScriptxx::FilledStars)
        .field("submitButton", &MenuScriptxx::submitButton)
        .field("ThanksText", &MenuScriptxx::ThanksText)
        .field("Adicon", &MenuScriptxx::Adicon)
        .field("adiconsmoreapps", &MenuScriptxx::adiconsmoreapps)
        .field("isExit", &MenuScriptxx::isExit)
        .field("isPrivacyPolicy", &MenuScriptxx::isPrivacyPolicy)
        .field("isLevelSelection", &MenuScriptxx::isLevelSelection)
        .field("isSettingsPanel", &MenuScriptxx::isSettingsPanel)
        .field("settingsPanel", &MenuScriptxx::settingsPanel)
        .field("exitPanel", &MenuScriptxx::exitPanel)
        .field("privacyPolicyPanel", &MenuScriptxx::privacyPolicyPanel)
        .field("MusicButton", &MenuScriptxx::MusicButton)
        .field("moreAppsUrl", &MenuScriptxx::moreAppsUrl)
        .field("rateUrl", &MenuScriptxx::rateUrl)
        .method("MoreApps", &MenuScriptxx::MoreApps)
        .method("icon", &MenuScriptxx::icon)
        .method("OnCancel", &MenuScriptxx::OnCancel)
        .method("OnMoreAppsPanel", &MenuScriptxx::OnMoreAppsPanel)
        .method("RateUs", &MenuScriptxx::RateUs)
        .method("ActivateStars", &MenuScriptxx::ActivateStars)
        .method("OnSubmit", &MenuScriptxx::OnSubmit)
        .method("OnReset", &MenuScriptxx::OnReset)
        .method("PrivacyPolicy", &MenuScriptxx::PrivacyPolicy)
        .method("Play", &MenuScriptxx::Play)
        .method("OnSpinWheel", &MenuScriptxx::OnSpinWheel)
        .method("YesExit", &MenuScriptxx::YesExit)
        .method("shop", &MenuScriptxx::shop)
        .method("No", &MenuScriptxx::No)
        .method("EnableMenu", &MenuScriptxx::EnableMenu);
}

}  // namespace wildscope
