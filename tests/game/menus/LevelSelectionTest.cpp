/*
 * Walks through the level menu by calling its button handlers and checks panels, cameras, saved
 * progress and reported events. Activating the panel rebuilds the list from the stored "Unlocked"
 * value, so tests prepare the store and any wrong starting state first and activate afterwards.
 * The normal path then goes from mission to level to environment to guns, each step hiding the
 * last view. Choices are kept in static fields of GlobalScripts, Game_Controller and
 * LevelSelection, which outlast the panel.
 */
#include "engine/ui/Selectable.h"
#include "game/core/GlobalScripts.h"
#include "game/levelplay/Game_Controller.h"
#include "game/menus/LevelSelection.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using wildscope::Game_Controller;
using wildscope::GlobalScripts;
using wildscope::LevelSelection;

// The panel as the menu scene builds it: 15 level buttons (children 0..4, 1 the effect and 4 the
// marker) in three mission containers, the two titles, the back button and the gun panel's start.
class LevelSelectionTest : public wstest::MenuFixture {
protected:
    // The panel stays inactive at the end, so each test decides when the first rebuild happens.
    void SetUp() override {
        MenuFixture::SetUp();
        panel = obj("LevelSelection", nullptr, false);
        ls = panel->addComponent<LevelSelection>();
        levelsPanel = obj("LevelsSelectionPanel", panel);
        env = obj("EnvirponmentPanel", panel, false);
        gunPanel = obj("GunSelectionPanel", panel, false);
        models = obj("GunsModels", nullptr, false);
        cam1 = obj("cam1");
        cam2 = obj("cam2", nullptr, false);
        titles = list("titleTxt", 2, levelsPanel);
        titles[1]->setActive(false);
        backMain = obj("BackMain", levelsPanel);
        containers = list("LevelsContainer", 3, levelsPanel);
        // Integer division puts five buttons in each container: button 7 goes to container 1 and
        // button 14 to container 2.
        for (int i = 0; i < 15; ++i) {
            ws::SceneObject* b = obj("Levels_" + std::to_string(i), containers[size_t(i / 5)]);
            b->addComponent<ws::Button>();
            // The five parts must be added in order, as effect and marker are found by child
            // index, not by name.
            list("Part", 5, b);
            levels.push_back(b);
        }
        start = obj("Start_button", gunPanel)->addComponent<ws::Button>();
        ls->GunSelectionPanel = gunPanel;
        ls->GunsModels = models;
        ls->LevelsSelectionPanel = levelsPanel;
        ls->EnvirponmentPanel = env;
        ls->cam1 = cam1;
        ls->cam2 = cam2;
        ls->titleTxt = refs(titles);
        ls->Levels = refs(levels);
        ls->LevelsContainer = refs(containers);
        ls->BackMain = backMain;
        ls->Start_button = start;
    }
    // Reads the button's own flag, which is independent of whether its container is visible.
    bool pressable(int i) const { return levels[size_t(i)]->getComponent<ws::Button>()->interactable; }
    ws::SceneObject* marker(int i) const { return levels[size_t(i)]->child(4); }

    ws::SceneObject *panel, *levelsPanel, *env, *gunPanel, *models, *cam1, *cam2, *backMain;
    std::vector<ws::SceneObject*> titles, containers, levels;
    LevelSelection* ls;
    ws::Button* start;
};

// With 15 buttons the highest index is 14. A stored 15 or 20 is cut to 14 in the store, while
// UnlockedLevels keeps the number that was read. A missing value opens level 0 only and is not
// written back.
TEST_F(LevelSelectionTest, ShowingTheListOpensLevelsUpToTheStoredUnlockedOne) {
    struct Case {
        int stored;        // -1: absent
        int lastOpen;      // highest pressable button
        int storedAfter;   // -1: still absent
        int field;
    };
    const Case cases[] = {{-1, 0, -1, 0}, {3, 3, 3, 3}, {14, 14, 14, 14}, {15, 14, 14, 15}, {20, 14, 14, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store.deleteAll();
        if (c.stored >= 0) store.setInt("Unlocked", c.stored);
        // The rebuild runs when the panel becomes active, so it is switched off and on again for
        // each case.
        panel->setActive(false);
        panel->setActive(true);
        for (int i = 0; i < 15; ++i) EXPECT_EQ(pressable(i), i <= c.lastOpen) << "level " << i;
        if (c.storedAfter < 0) EXPECT_FALSE(store.hasKey("Unlocked"));
        else EXPECT_EQ(store.getInt("Unlocked", -99), c.storedAfter);
        EXPECT_EQ(ls->UnlockedLevels, c.field);
    }
}

// Everything is first put into the opposite state, so that each check shows a change made by the
// rebuild.
TEST_F(LevelSelectionTest, RebuildHidesTheContainersShowsTheButtonsAndForcesSnow) {
    containers[1]->setActive(true);
    levels[7]->setActive(false);
    backMain->setActive(false);
    Game_Controller::Snow = false;
    Game_Controller::Forest = true;
    panel->setActive(true);
    EXPECT_TRUE(backMain->activeSelf());
    for (auto* c : containers) EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(levels[7]->activeSelf());
    // Snow is forced on and forest left as it was, until an environment is chosen.
    EXPECT_TRUE(Game_Controller::Snow);
    EXPECT_TRUE(Game_Controller::Forest);
    ls->Environmen_Sel(false);
    EXPECT_FALSE(Game_Controller::Snow);
    EXPECT_TRUE(Game_Controller::Forest);
    ls->Environmen_Sel(true);
    EXPECT_TRUE(Game_Controller::Snow);
    EXPECT_FALSE(Game_Controller::Forest);
}

// Follows the order a player takes. Choosing a mission hides the main back button and opens just
// the matching container.
TEST_F(LevelSelectionTest, MissionThenLevelThenEnvironmentThenGuns) {
    panel->setActive(true);
    ls->SelectMission(1);
    EXPECT_TRUE(titles[1]->activeSelf());
    EXPECT_FALSE(titles[0]->activeSelf());
    EXPECT_FALSE(backMain->activeSelf());
    EXPECT_TRUE(containers[1]->activeSelf());
    EXPECT_FALSE(containers[0]->activeSelf());
    EXPECT_EQ(sink.count("level_started_Select_Mission_1"), 1);

    // The markers belong to two different missions, which shows that choosing a level clears more
    // than the open container.
    marker(2)->setActive(true);
    marker(9)->setActive(true);
    // The animal name is a separate call from the level choice and must survive it.
    ls->SelectLevelAnimal("Spinosaurus");
    ls->SelectLevel(8);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 8);
    EXPECT_EQ(LevelSelection::AnimalName, "Spinosaurus");
    EXPECT_TRUE(env->activeSelf());
    EXPECT_FALSE(levelsPanel->activeSelf());
    EXPECT_EQ(sink.count("level_started_Select_Level_8"), 1);
    EXPECT_FALSE(marker(2)->activeSelf());
    EXPECT_FALSE(marker(9)->activeSelf());

    // Confirming the environment swaps the two cameras and opens the gun panel together with its
    // models, which live outside the menu panel.
    ls->Select_Env();
    EXPECT_FALSE(cam1->activeSelf());
    EXPECT_TRUE(cam2->activeSelf());
    EXPECT_FALSE(env->activeSelf());
    EXPECT_TRUE(gunPanel->activeSelf());
    EXPECT_TRUE(models->activeSelf());
}

// The stored value rises from 2 to 6 while the panel stays open. Going back has to read it again
// without a new activation, so level 6 opens and level 7 stays locked.
TEST_F(LevelSelectionTest, BackToMissionsSwapsTheTitlesAndRebuilds) {
    store.setInt("Unlocked", 2);
    panel->setActive(true);
    ls->SelectMission(0);
    store.setInt("Unlocked", 6);
    ls->OnBackToMissions();
    EXPECT_FALSE(titles[1]->activeSelf());
    EXPECT_TRUE(titles[0]->activeSelf());
    EXPECT_TRUE(backMain->activeSelf());
    EXPECT_FALSE(containers[0]->activeSelf());
    EXPECT_TRUE(pressable(6));
    EXPECT_FALSE(pressable(7));
}

TEST_F(LevelSelectionTest, ClosingThePanelLocksStartAndClearsTheFirstFourMarkers) {
    panel->setActive(true);
    // Forced on so that closing the panel has something to switch off.
    start->interactable = true;
    // The chosen indices lie on both sides of the limit: 0 and 3 are cleared on closing, 4 and 12
    // are not.
    for (int i : {0, 3, 4, 12}) marker(i)->setActive(true);
    panel->setActive(false);
    EXPECT_FALSE(start->interactable);
    EXPECT_FALSE(marker(0)->activeSelf());
    EXPECT_FALSE(marker(3)->activeSelf());
    // Only buttons 0..3 are addressed when the panel closes.
    EXPECT_TRUE(marker(4)->activeSelf());
    EXPECT_TRUE(marker(12)->activeSelf());
    // Leaving through the back buttons clears every marker and effect.
    ls->Backtomain();
    EXPECT_FALSE(marker(12)->activeSelf());
    levels[5]->child(1)->setActive(true);
    // Clears child 1, the effect, where the previous call dealt with child 4, the marker. Both
    // calls work while the panel is inactive.
    ls->Select_Effect_off();
    EXPECT_FALSE(levels[5]->child(1)->activeSelf());
}

// The guard runs a handler the way the engine does and turns its failure into an error line, so
// the test can go on. Mission 3 is one past the last container, and it fails before its event is
// sent.
TEST_F(LevelSelectionTest, SceneErrorsStopTheOperationWithAnErrorLine) {
    panel->setActive(true);
    engine->guard(*ls, ws::Phase::Message, [&] { ls->SelectMission(3); });
    EXPECT_EQ(errorLines(), 1);
    EXPECT_EQ(sink.count("level_started_Select_Mission_3"), 0);
    // A level button without its marker child: the index and the event are already through.
    ws::Log::clear();
    // The frame completes the destruction, so button 14 really lacks child 4. The handler fails
    // only when it reaches that marker, after it has stored the index and sent the event.
    engine->destroy(marker(14));
    engine->frame();
    engine->guard(*ls, ws::Phase::Message, [&] { ls->SelectLevel(14); });
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 14);
    EXPECT_EQ(sink.count("level_started_Select_Level_14"), 1);
    EXPECT_EQ(errorLines(), 1);
}

}  // namespace
