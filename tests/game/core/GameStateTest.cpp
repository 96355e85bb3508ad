// A test fixture starts from the statics of a new process, whatever the test before it left.
#include "game/core/GameState.h"

#include "game/animals/DamageManager.h"
#include "game/core/GlobalScripts.h"
#include "game/core/PlayerPrefManager.h"
#include "game/levelplay/Game_Controller.h"
#include "game/menus/Guns_Selection.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/SettingPanel.h"
#include "game/services/AGameUtils.h"
#include "support/GameWorld.h"

namespace wildscope {
namespace {

class GameStateTest : public wstest::GameWorld {};

/// The fixture of the next test, run by hand.
struct NextTest : wstest::GameWorld {
    // TestBody is pure virtual in testing::Test, so the fixture can't be instantiated by hand
    // without this empty body.
    void TestBody() override {}
    // SetUp and TearDown are protected in testing::Test; these two wrappers let another test call
    // them.
    void start() { SetUp(); }
    void stop() { TearDown(); }
};

TEST_F(GameStateTest, TheFixtureStartsFromTheStartingValues) {
    engine->newScene("T");
    auto* prefs = engine->createObject("Prefs")->addComponent<PlayerPrefManager>();
    GlobalScripts::CurrLevelIndex = 7;
    GlobalScripts::timeOver = true;
    Game_Controller::Snow = Game_Controller::Forest = true;
    LevelSelection::AnimalName = "Bear";
    Guns_Selection::g_no = 4;
    DamageManager::KilledAnimal = 3;
    SettingPanel::qualityLevel = 0;
    AGameUtils::EMAIL_VERSION = "9";
    // Points at a live component, so the null check further down shows that the reset cleared the
    // reference.
    PlayerPrefManager::_instance = prefs;

    // Runs inside the outer test, in the same process, so the statics dirtied above are still set
    // when start() is called. The checks are EXPECTs, so a failing one still lets stop() run.
    NextTest next;
    next.start();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_FALSE(GlobalScripts::timeOver);
    EXPECT_FALSE(Game_Controller::Snow);
    EXPECT_FALSE(Game_Controller::Forest);
    EXPECT_EQ(LevelSelection::AnimalName, "");
    EXPECT_EQ(Guns_Selection::g_no, 0);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_EQ(SettingPanel::qualityLevel, SettingPanel::kQualityLevels - 1);
    EXPECT_EQ(AGameUtils::EMAIL_VERSION, "1.0");
    EXPECT_EQ(PlayerPrefManager::_instance.raw(), nullptr);
    // The ten statics checked above are a sample; the field count has to be at least 41.
    EXPECT_GT(gameStateFieldCount(), 40u);
    next.stop();
}

}  // namespace
}  // namespace wildscope
