/*
 * Handles the main menu's buttons and starts the gameplay scene. The handlers mostly switch
 * panels, log an analytics event and play the click sound through click(). Gameplay is reached in
 * two ways: continue and new game schedule LoadTheScene() after a fixed delay, while OnOK(),
 * called from the level selection, starts LoadingSequence(), which loads in the background and
 * moves the bar. The mission index is kept both in the settings and in
 * GlobalScripts::CurrLevelIndex, and onCreate() copies the stored one into the static.
 */
#include "game/menus/MainMenuScript.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/World.h"
#include "engine/services/Platform.h"
#include "game/core/GlobalScripts.h"
#include "game/core/StoredKeys.h"
#include "game/services/CustomAnalytics.h"

namespace wildscope {

namespace {
// A position in the build's scene list, so reordering the scenes changes what the delayed loads
// open. LoadingSequence() uses the scene name instead.
constexpr int kGameplayBuildIndex = 5;
// Added once per frame, so the fill time depends on the frame rate. From empty, the bar needs 334
// steps, about 5.6 seconds at 60 frames per second.
constexpr float kBarStepPerFrame = 0.003f;
}  // namespace

void MainMenuScript::onCreate() {
    // A gameplay scene may have left the game frozen.
    ws::Time::setTimeScale(1);
    // Set on creation because LevelSelection::Start_Game(), SelectBtton() and Back() reach the
    // controller through this static.
    instance = ws::Ref<MainMenuScript>(this);
    GlobalScripts::CurrLevelIndex = ws::Settings::getInt(keys::CurrentMission, 0);
}

// Since a missing sound object ends the calling handler, the place of this call matters.
// OnClickContinue() schedules its load before the click, whereas OnClickNewGame() does so after
// it.
void MainMenuScript::click() {
    ws::SceneObject* o = ws::findObject("ButtonClickSound");
    ws::AudioSource* src = o ? o->getComponent<ws::AudioSource>() : nullptr;
    // Without the click object the rest of the operation does not happen.
    ws::Ref<ws::AudioSource>(src)->play();
}

void MainMenuScript::showLoading() {
    if (loading) loading->setActive(true);
}

void MainMenuScript::OnPlayButtonClicked() {
    CustomAnalytics::logLevelStarted("Play ", "");
    ws::Settings::setInt(keys::Selection, index);
    MainMenuPanel->setActive(false);
    // Inside this class the name LevelSelection means the panel member, which hides the component
    // class of the same name.
    LevelSelection->setActive(true);
    click();
}

void MainMenuScript::OnRateButtonClicked() {
    CustomAnalytics::logLevelStarted("Rate ", "");
    ws::Platform::openUrl(storeUrl);
    click();
}

void MainMenuScript::OnMoreButtonClicked() {
    CustomAnalytics::logLevelStarted("More ", "");
    ws::Platform::openUrl(moreGamesUrl);
    click();
}

void MainMenuScript::OnExit() {
    CustomAnalytics::logLevelStarted("Exit ", "");
    ExitPanel->setActive(true);
    click();
}

void MainMenuScript::OnClickYes() {
    CustomAnalytics::logLevelStarted("Exit_Yes", "");
    click();
    ws::Application::quit();
}

void MainMenuScript::OnClickNo() {
    CustomAnalytics::logLevelStarted("Exit_No", "");
    click();
    ExitPanel->setActive(false);
}

// OnClickCross() is the exact reverse. A button hidden here must be shown again there, or it stays
// hidden after the privacy panel closes.
void MainMenuScript::OnClickPrivacy() {
    click();
    PrivacySubPanel->setActive(true);
    RateBtn->setActive(false);
    Morebtn->setActive(false);
    PrivacyBtn->setActive(false);
    ExitBtn->setActive(false);
    Playbtn->setActive(false);
}

void MainMenuScript::OnClickCross() {
    click();
    PrivacySubPanel->setActive(false);
    RateBtn->setActive(true);
    Morebtn->setActive(true);
    PrivacyBtn->setActive(true);
    ExitBtn->setActive(true);
    Playbtn->setActive(true);
}

// Keeps the mission index that onCreate() loaded. The loading screen is shown for the 10 seconds,
// but its bar is not advanced, because LoadingSequence() is not started on this path.
void MainMenuScript::OnClickContinue() {
    showLoading();
    invokeLater("LoadTheScene", 10.0f);
    click();
}

// Clears the stored mission and the static together. Clearing just the setting would leave the old
// level index in use until a menu controller is next created.
void MainMenuScript::OnClickNewGame() {
    showLoading();
    ws::Settings::setInt(keys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    click();
    invokeLater("LoadTheScene", 15.0f);
}

void MainMenuScript::OnReset() {
    ws::Settings::setInt(keys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    click();
}

// Called through invokeLater() by its registered name, so the entry in reflect() has to keep the
// same text.
void MainMenuScript::LoadTheScene() { ws::SceneManager::loadScene(kGameplayBuildIndex); }
void MainMenuScript::startScene() { ws::SceneManager::loadScene(kGameplayBuildIndex); }

void MainMenuScript::OnBackToMain() {
    cam1->setActive(false);
    cam2->setActive(true);
    MainMenuPanel->setActive(true);
    LevelSelection->setActive(false);
    click();
}

void MainMenuScript::OnOkay() {
    MainMenuPanel->setActive(true);
    click();
}

void MainMenuScript::ChangePlayer() {
    MainMenuPanel->setActive(false);
    click();
}

void MainMenuScript::ClickLeft() { ws::Log::info("left"); }
void MainMenuScript::ClickRight() { ws::Log::info("right"); }

// Works on the panels of the live `instance`, not on its own, and opens the level selection
// without the click sound or the analytics event of OnPlayButtonClicked().
void MainMenuScript::SelectBtton() {
    ws::Settings::setInt(keys::Selection, index);
    instance->MainMenuPanel->setActive(false);
    instance->LevelSelection->setActive(true);
}

void MainMenuScript::Back() {
    instance->MainMenuPanel->setActive(true);
    instance->LevelSelection->setActive(false);
    CustomAnalytics::logLevelStarted("Level_Back", "");
}

// The loading screen comes up before the sequence starts, and click() precedes startSequence(), so
// a failed click leaves the load unstarted.
void MainMenuScript::OnOK() {
    showLoading();
    MainMenuPanel->setActive(false);
    LevelSelection->setActive(false);
    click();
    startSequence(LoadingSequence());
}

ws::Sequence MainMenuScript::GamePlay_Scene() {
    co_await ws::waitSeconds(0.1);
    ws::SceneManager::loadScene(kGameplayBuildIndex);
}

// Loads the scene in the background while the bar fills at its own pace. The bar shows elapsed
// frames, not the real progress of the load.
ws::Sequence MainMenuScript::LoadingSequence() {
    co_await ws::nextFrame();
    auto op = ws::SceneManager::loadSceneAsync("Game_Play");
    // Holds the finished scene back, so it cannot replace the menu before the bar is full.
    op->setAllowSceneActivation(false);
    while (!op->isDone()) {
        ws::Image* bar = loadingBar->getComponent<ws::Image>();
        ws::Ref<ws::Image>(bar)->setFillAmount(bar->fillAmount() + kBarStepPerFrame);
        // Rounds to the nearest whole percent: after 42 steps from empty the fill is about 0.126,
        // shown as 13%.
        loadingText->text = "<size=35>" + std::to_string(int(std::lround(bar->fillAmount() * 100.0f))) + "%</size>";
        // Both conditions must hold, so the slower of load and bar decides the moment of the
        // switch. The exact comparison needs a fill amount that stops at 1, because steps of 0.003
        // do not land on it: 333 give 0.999 and 334 would give 1.002.
        if (op->progress() >= 0.9f && bar->fillAmount() == 1.0f) op->setAllowSceneActivation(true);
        co_await ws::nextFrame();
    }
}

// LoadingSequence() has no entry because OnOK() starts it by a direct call and not by name.
void MainMenuScript::reflect(ws::TypeBuilder<MainMenuScript>& t) {
    t.field("loadingText", &MainMenuScript::loadingText)
        .field("loadingBar", &MainMenuScript::loadingBar)
        .field("loading", &MainMenuScript::loading)
        .field("ExitPanel", &MainMenuScript::ExitPanel)
        .field("MainMenuPanel", &MainMenuScript::MainMenuPanel)
        .field("LevelSelection", &MainMenuScript::LevelSelection)
        .field("cam1", &MainMenuScript::cam1)
        .field("cam2", &MainMenuScript::cam2)
        .field("PrivacySubPanel", &MainMenuScript::PrivacySubPanel)
        .field("Playbtn", &MainMenuScript::Playbtn)
        .field("RateBtn", &MainMenuScript::RateBtn)
        .field("Morebtn", &MainMenuScript::Morebtn)
        .field("ExitBtn", &MainMenuScript::ExitBtn)
        .field("PrivacyBtn", &MainMenuScript::PrivacyBtn)
        .field("storeUrl", &MainMenuScript::storeUrl)
        .field("moreGamesUrl", &MainMenuScript::moreGamesUrl)
        .method("OnPlayButtonClicked", &MainMenuScript::OnPlayButtonClicked)
        .method("OnRateButtonClicked", &MainMenuScript::OnRateButtonClicked)
        .method("OnMoreButtonClicked", &MainMenuScript::OnMoreButtonClicked)
        .method("OnExit", &MainMenuScript::OnExit)
        .method("OnClickYes", &MainMenuScript::OnClickYes)
        .method("OnClickNo", &MainMenuScript::OnClickNo)
        .method("OnClickPrivacy", &MainMenuScript::OnClickPrivacy)
        .method("OnClickCross", &MainMenuScript::OnClickCross)
        .method("OnClickContinue", &MainMenuScript::OnClickContinue)
        .method("OnClickNewGame", &MainMenuScript::OnClickNewGame)
        .method("OnReset", &MainMenuScript::OnReset)
        .method("LoadTheScene", &MainMenuScript::LoadTheScene)
        .method("startScene", &MainMenuScript::startScene)
        .method("OnBackToMain", &MainMenuScript::OnBackToMain)
        .method("OnOkay", &MainMenuScript::OnOkay)
        .method("ChangePlayer", &MainMenuScript::ChangePlayer)
        .method("ClickLeft", &MainMenuScript::ClickLeft)
        .method("ClickRight", &MainMenuScript::ClickRight)
        .method("SelectBtton", &MainMenuScript::SelectBtton)
        .method("Back", &MainMenuScript::Back)
        .method("OnOK", &MainMenuScript::OnOK)
        .method("GamePlay_Scene", &MainMenuScript::GamePlay_Scene);
}

}  // namespace wildscope
