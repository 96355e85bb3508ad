/*
 * Follows the gameplay HUD through a level: briefing, shot rewards, kill goal, success or failure,
 * pause, restart and leaving. The fixture builds a timer, a levels controller and a wallet by
 * hand, and each test then calls hud() for the HUD itself. The chosen level and gun, the kill
 * count, the running flags, the time scale and the volume are shared static state. What the HUD
 * reads on waking, such as level and gun, must therefore be set before hud() is called. Results
 * are read from panels, labels, log lines, recorded events and the stored coins and unlocked
 * level.
 */
#include "game/levelplay/GamePlay_UI_Handler.h"

#include <climits>

#include "game/core/PlayerPrefManager.h"
#include "game/levelplay/LevelsContoller.h"
#include "game/levelplay/Timer.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::DamageManager;
using wildscope::GamePlay_UI_Handler;
using wildscope::GlobalScripts;

// The texts are compared to the last space, doubled and trailing ones included. The number of
// seconds loses an empty fraction, so 120 prints as "120" while 90.5 keeps its decimal.
TEST(MissionTexts, LevelZeroKeepsItsSpaces) {
    auto w = GamePlay_UI_Handler::missionWords(0);
    ASSERT_TRUE(w);
    EXPECT_STREQ(w->headline, "Shoot Two Brachiosaurus ");
    EXPECT_EQ(GamePlay_UI_Handler::missionSentence(2, w->middle, 120), "Shoot  2 Brachiosaurus With In 120 Seconds");
    EXPECT_EQ(GamePlay_UI_Handler::missionSentence(3, " Dear  With In ", 90.5f), "Shoot  3 Dear  With In 90.5 Seconds");
    EXPECT_STREQ(GamePlay_UI_Handler::missionWords(8)->middle, "Amargasaurus  With In ");
    EXPECT_STREQ(GamePlay_UI_Handler::missionWords(14)->headline, "Shoots Thirteen Dear ");
    // The table covers levels 0 to 14; an index on either side returns nothing instead of words.
    EXPECT_FALSE(GamePlay_UI_Handler::missionWords(-1));
    EXPECT_FALSE(GamePlay_UI_Handler::missionWords(15));
}

// Gives the HUD the neighbours it works with: the timer, the level tables and the wallet. The raw
// pointers are borrowed from scene objects, so they end with those objects.
class HudTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        timer = make("Timer")->addComponent<wildscope::Timer>();
        auto* lo = make("Levels", nullptr, false);
        levels = lo->addComponent<wildscope::LevelsContoller>();
        // Six levels are enough here. The target counts are zero so that no animals are placed and
        // the roots can stay empty.
        levels->TimeCount = {120, 90.5f, 60, 100, 100, 100};
        levels->TargetCount = {0, 0, 0, 0, 0, 0};
        levels->Targets_Root = make("Targets_Root");
        levels->Player_Root = make("Player_Root");
        levels->TargetsObject = make("TargetsObject");
        // The controller wakes only now, when its tables and roots are filled in.
        lo->setActive(true);
        wallet = make("Wallet")->addComponent<wildscope::PlayerPrefManager>();
    }
    // Builds the HUD on an inactive object and activates it last, so it wakes with every field
    // below already set. The default goals belong to levels 0 to 5, so level 0 needs two kills.
    GamePlay_UI_Handler* hud(std::vector<int> kills = {2, 3, 5, 7, 7, 10}) {
        auto* o = make("HUD", nullptr, false);
        o->setTag("GameController");
        auto* h = o->addComponent<GamePlay_UI_Handler>();
        // Pairs the address of each panel field with a name, so one loop can create the panel,
        // store it in the field and hide it.
        for (auto [field, name] : {std::pair{&h->successPanel, "successPanel"}, {&h->failedPanel, "failedPanel"},
                                   {&h->pausedPanel, "pausedPanel"}, {&h->loadingPanel, "loadingPanel"},
                                   {&h->ObjectivePanel, "ObjectivePanel"}}) {
            *field = make(name);
            (*field)->setActive(false);
        }
        for (int i = 0; i < 3; ++i) {
            h->GunsModel.emplace_back(make("GunsModel_" + std::to_string(i)));
            h->DummyGuns.emplace_back(make("DummyGuns_" + std::to_string(i)));
        }
        h->hitText = make("hitText");
        h->hitText->addComponent<ws::Text>();
        h->hitText->setActive(false);
        h->ScoreText = make("ScoreText");
        h->ScoreText->addComponent<ws::Text>();
        h->ScoreText->setActive(false);
        h->HuntedAnimal = textObject("HuntedAnimal");
        h->Animalname = textObject("Animalname");
        // A recognisable text that lets a test tell whether the HUD replaced it or left it alone;
        // the sentence below serves the same purpose.
        h->Animalname->text = "scene headline";
        h->ObjectiveText = textObject("ObjectiveText");
        h->ObjectiveText->text = "scene sentence";
        h->loadingimage = make("loadingimage")->addComponent<ws::Image>();
        h->loadingimage->setFillAmount(0);
        h->kills = std::move(kills);
        o->setActive(true);
        return h;
    }
    /// Dismisses the briefing and reaches the kill goal by counting kills as the damage manager does.
    void killUpTo(GamePlay_UI_Handler* h, int count) {
        // count is the number of kills to add, not a total: two calls with 1 reach a goal of two.
        // Callers close the briefing themselves beforehand.
        for (int i = 0; i < count; ++i) {
            // The counter goes up before the call because Complete_level() compares it with the
            // goal.
            ++DamageManager::KilledAnimal;
            h->Complete_level();
        }
    }
    std::string text(const ws::Ref<ws::SceneObject>& o) { return o->getComponent<ws::Text>()->text; }

    wildscope::Timer* timer = nullptr;
    wildscope::LevelsContoller* levels = nullptr;
    wildscope::PlayerPrefManager* wallet = nullptr;
};

TEST_F(HudTest, SetUpShowsTheChosenGunAndTheBriefing) {
    wildscope::Guns_Selection::g_no = 1;
    wildscope::LevelSelection::AnimalName = "Deer";
    GlobalScripts::CurrLevelIndex = 1;
    GamePlay_UI_Handler* h = hud();
    EXPECT_EQ(GamePlay_UI_Handler::instance.getOrNull(), h);
    EXPECT_TRUE(h->ObjectivePanel->activeSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h->GunsModel[size_t(i)]->activeSelf(), i == 1);
        EXPECT_EQ(h->DummyGuns[size_t(i)]->activeSelf(), i == 1);
    }
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, " Selected Animal Name Deer  1"), 1);
    // The event and the mission texts are checked only after a frame has run, unlike the gun
    // models and the panel, which are right as soon as the HUD is activated.
    engine->frames(1);
    EXPECT_EQ(events("level_started_Level_Started_1"), 1);
    EXPECT_EQ(h->Animalname->text, "Shoot Three Dear ");
    EXPECT_EQ(h->ObjectiveText->text, "Shoot  3 Dear  With In 90.5 Seconds");
    EXPECT_EQ(h->HuntedAnimal->text, "0/3");
}

TEST_F(HudTest, GunNumberOutsideTheSetsIsReportedAndTheBriefingStillShows) {
    // Only guns 0 to 2 exist. A number outside them must leave each model hidden and log an error,
    // without keeping the briefing from opening.
    wildscope::Guns_Selection::g_no = 5;
    GamePlay_UI_Handler* h = hud();
    EXPECT_TRUE(h->ObjectivePanel->activeSelf());
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "GamePlay_UI_Handler: no GunsModel entry for gun 5"), 1);
    for (const auto& g : h->GunsModel) EXPECT_FALSE(g->activeSelf());
}

TEST_F(HudTest, LevelsOutsideTheTableKeepTheSceneTexts) {
    // Level 15 has neither mission words nor a kill goal, so the scene's texts stay and the
    // counter shows a dash in place of the goal.
    GlobalScripts::CurrLevelIndex = 15;
    GamePlay_UI_Handler* h = hud();
    engine->frames(1);
    EXPECT_EQ(h->Animalname->text, "scene headline");
    EXPECT_EQ(h->ObjectiveText->text, "scene sentence");
    EXPECT_EQ(h->HuntedAnimal->text, "0/-");
}

TEST_F(HudTest, BriefingFreezesUntilOkThenTheClockRuns) {
    GamePlay_UI_Handler* h = hud();
    engine->frames(1);
    // The briefing slows time almost to a standstill instead of setting the scale to exactly zero.
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 0.0000001f);
    // Muted on purpose, so the check below shows that closing the briefing turns the sound back
    // on.
    ws::AudioListener::setVolume(0);
    h->OnObjectiveOk();
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    EXPECT_EQ(ws::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FALSE(GlobalScripts::timeOver);
    EXPECT_FALSE(h->ObjectivePanel->activeSelf());
    EXPECT_EQ(events("level_started_GP_MissionST_Play_0"), 1);
    seconds(1);
    // Level 0 starts with 120 s, and one second of play takes it to 119.
    EXPECT_NEAR(timer->time, 119.0f, 1e-3);
    h->Ok();
    EXPECT_EQ(events("level_started_GP_MissionST_Play_0"), 2);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "sdfghj"), 1);
}

TEST_F(HudTest, ShotRewardsCreditCoinsAndTheLabelsGoAfterTheFirstHit) {
    GamePlay_UI_Handler* h = hud();
    h->OnObjectiveOk();
    h->HeadShotScore();
    EXPECT_TRUE(h->hitText->activeSelf());
    EXPECT_TRUE(h->ScoreText->activeSelf());
    EXPECT_EQ(text(h->hitText), "HEAD SHOT");
    EXPECT_EQ(text(h->ScoreText), "$100");
    EXPECT_EQ(store.getInt("Coins", 0), 100);
    seconds(2);
    // This hit arrives while the labels are still up. It replaces their texts but does not restart
    // the countdown that hides them.
    h->BodyShotScore();
    EXPECT_EQ(text(h->hitText), "BODY SHOT");
    EXPECT_EQ(text(h->ScoreText), "$50");
    EXPECT_EQ(store.getInt("Coins", 0), 150);
    // 2.5 s after the first hit both labels go, though the second hit was later.
    seconds(0.6);
    EXPECT_FALSE(h->hitText->activeSelf());
    EXPECT_FALSE(h->ScoreText->activeSelf());
}

TEST_F(HudTest, RewardsSaturateAtTheWalletLimit) {
    GamePlay_UI_Handler* h = hud();
    // Only 20 coins of room are left, so the reward of 100 has to stop at the limit instead of
    // overflowing.
    store.setInt("Coins", INT_MAX - 20);
    h->HeadShotScore();
    EXPECT_EQ(store.getInt("Coins", 0), INT_MAX);
}

TEST_F(HudTest, NoWalletIsReportedAndTheLabelsStillGo) {
    ws::destroy(&wallet->object());
    // Gives the destroyed wallet a frame to leave the scene before the HUD is built.
    engine->frames(1);
    GamePlay_UI_Handler* h = hud();
    h->OnObjectiveOk();
    h->BodyShotScore();
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "GamePlay_UI_Handler: no PlayerPrefManager in the scene; 50 coins not credited"), 1);
    // The missing wallet costs the player the coins, but the labels must still disappear after
    // their 2.5 s.
    seconds(2.6);
    EXPECT_FALSE(h->hitText->activeSelf());
}

TEST_F(HudTest, KillGoalStopsTheClockAndShowsSuccessThreeSecondsLater) {
    GamePlay_UI_Handler* h = hud();
    h->OnObjectiveOk();
    // One kill of the two needed must not stop the game; the second clears GameStarted and sets
    // timeOver at once, well before the panel appears.
    killUpTo(h, 1);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    killUpTo(h, 1);
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_TRUE(GlobalScripts::timeOver);
    const float stopped = timer->time;
    seconds(2.9);
    EXPECT_EQ(timer->time, stopped);
    EXPECT_FALSE(h->successPanel->activeSelf());
    // Brings the total to 3.1 s, just past the three-second wait. Showing the panel also stops
    // time and mutes the sound.
    seconds(0.2);
    EXPECT_TRUE(h->successPanel->activeSelf());
    EXPECT_EQ(ws::Time::timeScale(), 0.0f);
    EXPECT_EQ(ws::AudioListener::volume(), 0.0f);
    EXPECT_EQ(events("level_started_GP_Success_0"), 2);
    // The fallback of -1 makes a value that was never stored fail the check.
    EXPECT_EQ(store.getInt("Unlocked", -1), 1);
}

TEST_F(HudTest, AGoalOfZeroIsMetOnlyByTheFirstKill) {
    GamePlay_UI_Handler* h = hud({0});
    h->OnObjectiveOk();
    // The goal is tested when a kill is reported and not on every frame, so zero kills against a
    // goal of zero do nothing however long the wait.
    seconds(4);
    EXPECT_FALSE(h->successPanel->activeSelf());
    killUpTo(h, 1);
    seconds(3.1);
    EXPECT_TRUE(h->successPanel->activeSelf());
}

TEST_F(HudTest, UnlockingRaisesOnlyTheHighestOpenLevel) {
    struct Case {
        int level, unlockedBefore, unlockedAfter;
    };
    // The stored value goes up by one when the finished level is at or above it. Level 3 with 5
    // stored changes nothing, level 5 with 5 gives 6, and level 2 with 1 gives 2, not 3.
    for (Case c : {Case{3, 5, 5}, Case{5, 5, 6}, Case{0, 0, 1}, Case{2, 1, 2}}) {
        GlobalScripts::CurrLevelIndex = c.level;
        store.setInt("Unlocked", c.unlockedBefore);
        GamePlay_UI_Handler* h = hud();
        h->Level_Completed();
        EXPECT_EQ(store.getInt("Unlocked", -1), c.unlockedAfter) << "level " << c.level;
        // Removes this HUD before the next round builds its own, so two never share the scene.
        ws::destroy(&h->object());
        engine->frames(1);
    }
    // The level is at the limit too, so the condition for raising the value holds and only the cap
    // keeps INT_MAX from overflowing.
    store.setInt("Unlocked", INT_MAX);
    GlobalScripts::CurrLevelIndex = INT_MAX;
    hud()->Level_Completed();
    EXPECT_EQ(store.getInt("Unlocked", -1), INT_MAX);
}

TEST_F(HudTest, PausingDuringTheWaitDelaysTheSuccessPanel) {
    GamePlay_UI_Handler* h = hud();
    h->OnObjectiveOk();
    killUpTo(h, 2);
    seconds(1);
    h->OnTapPause();
    EXPECT_TRUE(h->pausedPanel->activeSelf());
    EXPECT_EQ(ws::AudioListener::volume(), 0.0f);
    EXPECT_EQ(events("level_started_GamePlay_Pause_0"), 1);
    // The three-second wait runs on game time, so these ten paused seconds do not count. One
    // second before the pause plus 1.9 after it make 2.9, and the last 0.2 complete the wait.
    seconds(10);
    EXPECT_FALSE(h->successPanel->activeSelf());
    h->OnTapResume();
    EXPECT_FALSE(h->pausedPanel->activeSelf());
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    EXPECT_EQ(events("level_started_GP_Resume_0"), 1);
    seconds(1.9);
    EXPECT_FALSE(h->successPanel->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(h->successPanel->activeSelf());
}

TEST_F(HudTest, DyingDuringTheWaitFailsAndTheSuccessStaysPending) {
    GamePlay_UI_Handler* h = hud();
    h->OnObjectiveOk();
    killUpTo(h, 2);
    seconds(1);
    // Failing does not cancel the success call that is already scheduled. It remains pending after
    // ten more seconds, but its panel must not appear over the failed one.
    h->Level_Failed();
    EXPECT_TRUE(h->failedPanel->activeSelf());
    EXPECT_EQ(events("level_started_GP_Fail_0"), 1);
    seconds(10);
    EXPECT_FALSE(h->successPanel->activeSelf());
    EXPECT_TRUE(h->isInvoking("Wait"));
}

TEST_F(HudTest, RestartFromAPanelRunsTheLoadingBarThenReloads) {
    GamePlay_UI_Handler* h = hud();
    // Puts a panel up first, since the loading bar is only shown when the restart comes from one.
    h->Level_Failed();
    // Any count other than zero will do; it shows that the restart clears the kills.
    DamageManager::KilledAnimal = 4;
    h->OnTapRestart();
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_FALSE(h->failedPanel->activeSelf());
    EXPECT_TRUE(h->loadingPanel->activeSelf());
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    EXPECT_EQ(ws::AudioListener::volume(), 1.0f);
    EXPECT_EQ(events("level_started_GP_Restart_0"), 1);
    seconds(2);
    // The bar fills evenly over 4 s, so it is half full after two.
    EXPECT_NEAR(h->loadingimage->fillAmount(), 0.5f, 0.01f);
    // Full after 4 s, then 0.5 s more before the reload.
    seconds(2.3);
    EXPECT_TRUE(h->loadingPanel->activeSelf());
    // The steps add up to 4.3 s and then 4.6 s, one on each side of the reload at 4.5 s.
    seconds(0.3);
    EXPECT_TRUE(ws::findObject("Reloaded"));
}

TEST_F(HudTest, RestartWithoutAPanelStillReloadsBehindAHiddenBar) {
    GamePlay_UI_Handler* h = hud();
    h->OnObjectiveOk();
    h->OnTapRestart();
    EXPECT_FALSE(h->loadingPanel->activeSelf());
    // The flag is set although no bar is visible, and the reload comes after the same delay as
    // from a panel.
    EXPECT_TRUE(h->loading);
    seconds(4.6);
    EXPECT_TRUE(ws::findObject("Reloaded"));
}

TEST_F(HudTest, NextHomeAndSuccessRestartResetTheKillsAndLeave) {
    // Pairs each button handler with the event it must record and the scene it must lead to, so
    // one loop can check the three ways out.
    struct Case {
        void (GamePlay_UI_Handler::*tap)();
        const char* event;
        const char* scene;
    };
    const Case cases[] = {{&GamePlay_UI_Handler::OnTapNext, "level_started_GP_Success_Next_0", "MainMenu"},
                          {&GamePlay_UI_Handler::OnTapHome, "level_started_GP_Home_0", "MainMenu"},
                          {&GamePlay_UI_Handler::OnTapRestart_Success, "level_started_GP_Success_Restart_", "Game_Play"}};
    for (const Case& c : cases) {
        // The previous round ended in another scene, so each one starts again from a fresh
        // gameplay scene.
        engine->newScene("Game_Play");
        // With 3 stored, finishing level 0 unlocks nothing new, so the rounds start from the same
        // progress.
        store.setInt("Unlocked", 3);
        GamePlay_UI_Handler* h = hud();
        h->Level_Completed();
        DamageManager::KilledAnimal = 2;
        (h->*c.tap)();
        EXPECT_EQ(DamageManager::KilledAnimal, 0) << c.event;
        // Completing the level stopped time and sound. Both live outside the HUD, so the handler
        // has to restore them as it leaves.
        EXPECT_EQ(ws::Time::timeScale(), 1.0f) << c.event;
        EXPECT_EQ(ws::AudioListener::volume(), 1.0f) << c.event;
        EXPECT_EQ(events(c.event), 1) << c.event;
        // The scene change is carried out by the next frame, not inside the tap itself.
        engine->frames(1);
        EXPECT_EQ(engine->activeScene()->name(), c.scene) << c.event;
    }
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "Unlock Levevels NO Main End3"), 1);
}

}  // namespace
}  // namespace levelplay_test
