/*
 * Carries the player from mission to level to environment to gun by switching panels on and off,
 * and leaves the choices in statics that outlast the panel. Enabling the panel runs Start_(),
 * which resets the list and decides from the stored progress which buttons can be pressed.
 * SelectMission() then opens one container, SelectLevel() moves on to the environment panel, and
 * Select_Env() to the guns. Start_Game() finally hands over to the live main-menu controller.
 */
#include "game/menus/LevelSelection.h"

#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "game/core/GlobalScripts.h"
#include "game/core/StoredKeys.h"
#include "game/levelplay/Game_Controller.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/SceneLists.h"
#include "game/services/CustomAnalytics.h"

namespace wildscope {

namespace {
// Child positions inside a level button, so reordering a button's children changes which one
// hideLevelChild() hides.
constexpr int kEffectChild = 1;
constexpr int kMarkerChild = 4;
// The disable step clears the markers of the first four buttons only.
constexpr size_t kMarkersClearedOnDisable = 4;
}  // namespace

void LevelSelection::onEnable() {
    BackMain->setActive(true);
    Start_();
}

void LevelSelection::onDisable() {
    Start_button->interactable = false;
    hideLevelChild(kMarkerChild, kMarkersClearedOnDisable);
}

// Switches off the same child position on the first `count` level buttons. `count` must not exceed
// the size of Levels, and each of those buttons needs a child at that position.
void LevelSelection::hideLevelChild(int childIndex, size_t count) {
    for (size_t i = 0; i < count; ++i) menus::childAt(menus::entryAt(Levels, int(i), "Levels"), childIndex).setActive(false);
}

void LevelSelection::Start_() {
    Game_Controller::Snow = true;
    UnlockedLevels = ws::Settings::getInt(keys::Unlocked, 0);
    // With 10 levels and a stored 12, the setting is lowered to 9 while the field stays 12. Either
    // value opens buttons 0 to 9.
    const int count = int(Levels.size());
    // Keeps later reads in range; the field keeps what was read, so every button stays open.
    if (UnlockedLevels >= count) ws::Settings::setInt(keys::Unlocked, count - 1);
    menus::setAllActive(LevelsContainer, false, "LevelsContainer");
    // The buttons are made active while their containers are hidden, so they appear once
    // SelectMission() activates the container that holds them.
    menus::setAllActive(Levels, true, "Levels");
    for (int i = 0; i < count; ++i) {
        ws::SceneObject& level = menus::entryAt(Levels, i, "Levels");
        // The comparison includes the stored index itself: a value of 0 leaves the first level
        // open, and 3 opens buttons 0 to 3.
        ws::Ref<ws::Button>(level.getComponent<ws::Button>())->interactable = i <= UnlockedLevels;
    }
}

// Opens one mission's container without closing the others, so it relies on Start_() having hidden
// them all. OnBackToMissions() reverses the title and back-button changes.
void LevelSelection::SelectMission(int index) {
    menus::entryAt(titleTxt, 1, "titleTxt").setActive(true);
    BackMain->setActive(false);
    menus::entryAt(titleTxt, 0, "titleTxt").setActive(false);
    menus::entryAt(LevelsContainer, index, "LevelsContainer").setActive(true);
    CustomAnalytics::logLevelStarted("Select_Mission", std::to_string(index));
}

// Replaces the level index that MainMenuScript::onCreate() took from the settings. The choice is
// kept in memory and not stored here.
void LevelSelection::SelectLevel(int index) {
    GlobalScripts::CurrLevelIndex = index;
    EnvirponmentPanel->setActive(true);
    LevelsSelectionPanel->setActive(false);
    CustomAnalytics::logLevelStarted("Select_Level", std::to_string(GlobalScripts::CurrLevelIndex));
    hideLevelChild(kMarkerChild, Levels.size());
}

void LevelSelection::SelectLevelAnimal(std::string animalname) { AnimalName = std::move(animalname); }

// Writes both flags as opposites, so a choice made here leaves exactly one of them set.
void LevelSelection::Environmen_Sel(bool Snow) {
    Game_Controller::Snow = Snow;
    Game_Controller::Forest = !Snow;
}

void LevelSelection::Select_Env() {
    cam1->setActive(false);
    cam2->setActive(true);
    EnvirponmentPanel->setActive(false);
    GunSelectionPanel->setActive(true);
    GunsModels->setActive(true);
}

// Needs a main-menu controller that has already run onCreate(), since that is where `instance` is
// set.
void LevelSelection::Start_Game() { MainMenuScript::instance->OnOK(); }

void LevelSelection::Backtomain() { hideLevelChild(kMarkerChild, Levels.size()); }

// Start_() closes the open mission container and reads the stored progress again, so the list
// reflects levels unlocked in the meantime.
void LevelSelection::OnBackToMissions() {
    menus::entryAt(titleTxt, 1, "titleTxt").setActive(false);
    BackMain->setActive(true);
    menus::entryAt(titleTxt, 0, "titleTxt").setActive(true);
    Start_();
}

void LevelSelection::Select_Effect_off() { hideLevelChild(kEffectChild, Levels.size()); }

void LevelSelection::reflect(ws::TypeBuilder<LevelSelection>& t) {
    t.field("GunSelectionPanel", &LevelSelection::GunSelectionPanel)
        .field("GunsModels", &LevelSelection::GunsModels)
        .field("LevelsSelectionPanel", &LevelSelection::LevelsSelectionPanel)
        .field("EnvirponmentPanel", &LevelSelection::EnvirponmentPanel)
        .field("cam1", &LevelSelection::cam1)
        .field("cam2", &LevelSelection::cam2)
        .field("titleTxt", &LevelSelection::titleTxt)
        .field("Levels", &LevelSelection::Levels)
        .field("LevelsContainer", &LevelSelection::LevelsContainer)
        .field("UnlockedLevels", &LevelSelection::UnlockedLevels)
        .field("BackMain", &LevelSelection::BackMain)
        .field("Start_button", &LevelSelection::Start_button)
        .method("Start_", &LevelSelection::Start_)
        .method("SelectMission", &LevelSelection::SelectMission)
        .method("SelectLevel", &LevelSelection::SelectLevel)
        .method("SelectLevelAnimal", &LevelSelection::SelectLevelAnimal)
        .method("Environmen_Sel", &LevelSelection::Environmen_Sel)
        .method("Select_Env", &LevelSelection::Select_Env)
        .method("Start_Game", &LevelSelection::Start_Game)
        .method("Backtomain", &LevelSelection::Backtomain)
        .method("OnBackToMissions", &LevelSelection::OnBackToMissions)
        .method("Select_Effect_off", &LevelSelection::Select_Effect_off);
}

}  // namespace wildscope
