/*
 * Runs a level from briefing to result on state shared with other classes: the level index, the
 * GameStarted and timeOver flags and the kill count. Set-up picks the gun objects and fills the
 * briefing, OnObjectiveOk starts play, and onFrame redraws the counter and drives the restart bar.
 * Complete_level compares the kill count with goal() and delays Wait, which opens the success
 * panel, while Level_Failed opens the failure panel. Both results set time scale and volume to 0,
 * so the buttons that leave a panel must set them back to 1.
 */
#include "game/levelplay/GamePlay_UI_Handler.h"

#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/animals/DamageManager.h"
#include "game/core/GlobalScripts.h"
#include "game/core/PlayerPrefManager.h"
#include "game/core/StoredKeys.h"
#include "game/levelplay/HitFeedback.h"
#include "game/levelplay/LevelTable.h"
#include "game/levelplay/LevelsContoller.h"
#include "game/menus/Guns_Selection.h"
#include "game/menus/LevelSelection.h"
#include "game/services/CustomAnalytics.h"

namespace wildscope {

namespace {

std::string levelText() { return std::to_string(GlobalScripts::CurrLevelIndex); }

// Events of different kinds all go through the level-started call; the event name tells them
// apart.
void logEvent(const char* name) { CustomAnalytics::logLevelStarted(name, levelText()); }

// Hides the whole set before showing one entry, so a bad gun number leaves nothing visible and
// logs an error. With two entries, gun 1 is shown, while gun 2 or an empty slot is reported.
// Negative numbers are rejected before the cast to size_t.
void showOnly(const std::vector<ws::Ref<ws::SceneObject>>& set, int chosen, const char* field) {
    for (const auto& o : set)
        if (o) o->setActive(false);
    if (chosen >= 0 && chosen < int(set.size()) && set[size_t(chosen)]) {
        set[size_t(chosen)]->setActive(true);
    } else {
        ws::Log::error(std::string("GamePlay_UI_Handler: no ") + field + " entry for gun " + std::to_string(chosen));
    }
}

// An object that carries no Text is left as it is.
void setLabel(const ws::Ref<ws::SceneObject>& o, const char* text) {
    if (auto* t = o->getComponent<ws::Text>()) t->text = text;
}

}  // namespace

// The returned pointers refer to strings inside the level table, which is built once and stays
// constant, so they remain valid after the call. The row itself must be taken by reference;
// pointers into a local copy would dangle.
std::optional<GamePlay_UI_Handler::MissionWords> GamePlay_UI_Handler::missionWords(int level) {
    const std::vector<LevelRow>& table = levelTable();
    if (level < 0 || level >= int(table.size())) return std::nullopt;
    const LevelRow& row = table[size_t(level)];
    return MissionWords{row.headline.c_str(), row.middle.c_str()};
}

// to_chars writes no terminating zero, so the string is cut at res.ptr. Without a precision
// argument it picks the shortest form that round-trips, and it ignores the locale, so the decimal
// mark stays a point.
std::string GamePlay_UI_Handler::shortestFloat(float v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// The middle part has to bring its own spaces on both sides: goal 3, " deer in " and 90.5 give
// "Shoot  3 deer in 90.5 Seconds".
std::string GamePlay_UI_Handler::missionSentence(int goal, const char* middle, float seconds) {
    return "Shoot  " + std::to_string(goal) + middle + shortestFloat(seconds) + " Seconds";
}

std::optional<int> GamePlay_UI_Handler::goal() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level >= 0 && level < int(kills.size())) return kills[size_t(level)];
    // onFrame asks for the goal on each frame, so the flag limits this error to one log line per
    // component.
    if (!m_reportedNoGoal) {
        m_reportedNoGoal = true;
        ws::Log::error("GamePlay_UI_Handler: no kills entry for level " + std::to_string(level));
    }
    return std::nullopt;
}

void GamePlay_UI_Handler::setTimeAndVolume(float scale, float volume) {
    ws::Time::setTimeScale(scale);
    ws::AudioListener::setVolume(volume);
}

void GamePlay_UI_Handler::reloadActiveScene() { ws::SceneManager::loadScene(ws::SceneManager::activeSceneName()); }

// Registers the instance first, which the static resultShown relies on.
void GamePlay_UI_Handler::onCreate() {
    instance = ws::Ref<GamePlay_UI_Handler>(this);
    showOnly(GunsModel, Guns_Selection::g_no, "GunsModel");
    showOnly(DummyGuns, Guns_Selection::g_no, "DummyGuns");
    ObjectivePanel->setActive(true);
    ws::Log::info(" Selected Animal Name " + LevelSelection::AnimalName + "  " + levelText());
}

void GamePlay_UI_Handler::onStart() {
    logEvent("Level_Started");
    const int level = GlobalScripts::CurrLevelIndex;
    auto words = missionWords(level);
    // A level outside the table ends set-up here, before either briefing text is touched.
    if (!words) return;
    auto target = goal();
    LevelsContoller* levels = LevelsContoller::instance.getOrNull();
    // missionWords has already rejected negative levels, so only the upper bound is tested. The
    // null test on levels must stay ahead of the TimeCount access.
    if (!levels || level >= int(levels->TimeCount.size()) || !target) {
        ws::Log::error("GamePlay_UI_Handler: no goal or time limit for level " + std::to_string(level) +
                       "; the mission sentence keeps the scene's text");
    } else {
        ObjectiveText->text = missionSentence(*target, words->middle, levels->TimeCount[size_t(level)]);
    }
    // The headline needs only the table row, so it is set even when the sentence could not be
    // built.
    Animalname->text = words->headline;
}

void GamePlay_UI_Handler::onFrame() {
    auto target = goal();
    // Shows "2/5" for two kills of five, or "2/-" when the level has no goal.
    HuntedAnimal->text = std::to_string(DamageManager::KilledAnimal) + "/" + (target ? std::to_string(*target) : "-");
    if (loading) {
        // At 0.25 per second an empty bar takes 4 s to fill. The step uses scaled time, so the bar
        // stands still while the time scale is 0.
        loadingimage->setFillAmount(loadingimage->fillAmount() + ws::Time::deltaTime() * kLoadingRate);
        if (loadingimage->fillAmount() >= 1) {
            // Cleared before the sequence starts; otherwise each frame of its half-second wait
            // would start another one.
            loading = false;
            startSequence(Loading_off());
        }
    }
}

ws::Sequence GamePlay_UI_Handler::Loading_off() {
    co_await ws::waitSeconds(0.5);
    loadingimage->setFillAmount(0);
    loading = false;
    loadingPanel->setActive(false);
    reloadActiveScene();
}

// Opens play: sets the two flags that Complete_level later reverses, and brings time scale and
// volume to 1.
void GamePlay_UI_Handler::OnObjectiveOk() {
    logEvent("GP_MissionST_Play");
    GlobalScripts::GameStarted = true;
    GlobalScripts::timeOver = false;
    ObjectivePanel->setActive(false);
    setTimeAndVolume(1, 1);
}

void GamePlay_UI_Handler::Ok() {
    OnObjectiveOk();
    ws::Log::info("sdfghj");
}

// Shared path of both shot rewards. The reward text and the coin amount are separate arguments, so
// a change to one must be made to the other. Without a wallet the labels still appear and only the
// credit is skipped, with an error.
void GamePlay_UI_Handler::showShot(const char* label, const char* reward, int coins) {
    hitText->setActive(true);
    ScoreText->setActive(true);
    setLabel(hitText, label);
    setLabel(ScoreText, reward);
    if (PlayerPrefManager* wallet = PlayerPrefManager::Instance()) wallet->SetGameCoins(coins);
    else ws::Log::error("GamePlay_UI_Handler: no PlayerPrefManager in the scene; " + std::to_string(coins) + " coins not credited");
    invokeLater("text_off", kHitTextSeconds);
    HitFeedback::hit();
}

void GamePlay_UI_Handler::HeadShotScore() { showShot("HEAD SHOT", "$100", kHeadShotCoins); }
void GamePlay_UI_Handler::BodyShotScore() { showShot("BODY SHOT", "$50", kBodyShotCoins); }

void GamePlay_UI_Handler::hitText_Off() { invokeLater("text_off", kHitTextSeconds); }

void GamePlay_UI_Handler::text_off() {
    hitText->setActive(false);
    ScoreText->setActive(false);
}

// Does nothing below the goal, and a level without a goal cannot be completed here. With a goal of
// 5, the fourth kill returns early and the fifth ends play.
void GamePlay_UI_Handler::Complete_level() {
    auto target = goal();
    if (!target || DamageManager::KilledAnimal < *target) return;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = true;
    // The delay runs in scaled time, so time is left running here and is frozen only when
    // Level_Completed opens the panel.
    invokeLater("Wait", kSuccessDelay);
}

void GamePlay_UI_Handler::Wait() {
    Level_Completed();
    logEvent("GP_Success");
}

void GamePlay_UI_Handler::Level_Completed() {
    setTimeAndVolume(0, 0);
    const int unlocked = ws::Settings::getInt(keys::Unlocked, 0);
    // Only a level at or beyond the stored count raises it, so replaying an earlier one unlocks
    // nothing. With 4 stored, finishing index 4 stores 5, while finishing index 2 leaves 4.
    if (GlobalScripts::CurrLevelIndex >= unlocked)
        ws::Settings::setInt(keys::Unlocked, PlayerPrefManager::addSaturating(unlocked, 1));
    successPanel->setActive(true);
    logEvent("GP_Success");
}

void GamePlay_UI_Handler::Level_Failed() {
    setTimeAndVolume(0, 0);
    failedPanel->setActive(true);
    logEvent("GP_Fail");
}

// Returns false when there is no live HUD or a panel is unassigned. It tests activeInHierarchy, so
// a panel under a hidden parent does not count as up.
bool GamePlay_UI_Handler::resultShown() {
    const GamePlay_UI_Handler* h = instance.getOrNull();
    auto up = [](const ws::Ref<ws::SceneObject>& p) { return p && p->activeInHierarchy(); };
    return h && (up(h->successPanel) || up(h->failedPanel));
}

// Leaves GameStarted and timeOver alone, so OnTapResume can continue the level by restoring just
// time and volume.
void GamePlay_UI_Handler::OnTapPause() {
    ws::Time::setTimeScale(0);
    pausedPanel->setActive(true);
    ws::AudioListener::setVolume(0);
    logEvent("GamePlay_Pause");
}

void GamePlay_UI_Handler::OnTapResume() {
    ws::Time::setTimeScale(1);
    pausedPanel->setActive(false);
    ws::AudioListener::setVolume(1);
    logEvent("GP_Resume");
}

// Does not reload at once: it sets loading, onFrame fills the bar, and Loading_off then reloads
// the scene. Time scale must be back at 1 first, or a restart from a paused or finished level
// would never advance the bar.
void GamePlay_UI_Handler::OnTapRestart() {
    logEvent("GP_Restart");
    setTimeAndVolume(1, 1);
    if (successPanel->activeSelf() || failedPanel->activeSelf() || pausedPanel->activeSelf()) {
        successPanel->setActive(false);
        failedPanel->setActive(false);
        pausedPanel->setActive(false);
        loadingPanel->setActive(true);
    }
    loading = true;
    // The count is static and survives a scene load by itself, so the ways out of a level reset it
    // explicitly.
    DamageManager::KilledAnimal = 0;
}

// Skips the loading bar and reloads immediately, unlike OnTapRestart.
void GamePlay_UI_Handler::OnTapRestart_Success() {
    CustomAnalytics::logLevelStarted("GP_Success_Restart", "");
    setTimeAndVolume(1, 1);
    DamageManager::KilledAnimal = 0;
    reloadActiveScene();
}

// Goes to the main menu and does not start a level itself; the unlock was already stored by
// Level_Completed.
void GamePlay_UI_Handler::OnTapNext() {
    setTimeAndVolume(1, 1);
    ws::SceneManager::loadScene("MainMenu");
    DamageManager::KilledAnimal = 0;
    logEvent("GP_Success_Next");
    ws::Log::info("Unlock Levevels NO Main End" + std::to_string(ws::Settings::getInt(keys::Unlocked, 0)));
}

void GamePlay_UI_Handler::OnTapHome() {
    setTimeAndVolume(1, 1);
    DamageManager::KilledAnimal = 0;
    ws::SceneManager::loadScene("MainMenu");
    logEvent("GP_Home");
}

// The names "text_off" and "Wait" are also passed as strings to invokeLater, so renaming either
// method means changing both places.
void GamePlay_UI_Handler::reflect(ws::TypeBuilder<GamePlay_UI_Handler>& t) {
    t.field("successPanel", &GamePlay_UI_Handler::successPanel)
        .field("failedPanel", &GamePlay_UI_Handler::failedPanel)
        .field("pausedPanel", &GamePlay_UI_Handler::pausedPanel)
        .field("loadingPanel", &GamePlay_UI_Handler::loadingPanel)
        .field("ObjectivePanel", &GamePlay_UI_Handler::ObjectivePanel)
        .field("GunsModel", &GamePlay_UI_Handler::GunsModel)
        .field("DummyGuns", &GamePlay_UI_Handler::DummyGuns)
        .field("hitText", &GamePlay_UI_Handler::hitText)
        .field("ScoreText", &GamePlay_UI_Handler::ScoreText)
        .field("HuntedAnimal", &GamePlay_UI_Handler::HuntedAnimal)
        .field("Animalname", &GamePlay_UI_Handler::Animalname)
        .field("ObjectiveText", &GamePlay_UI_Handler::ObjectiveText)
        .field("kills", &GamePlay_UI_Handler::kills)
        .field("loadingimage", &GamePlay_UI_Handler::loadingimage)
        .field("loading", &GamePlay_UI_Handler::loading)
        .field("BloodImage", &GamePlay_UI_Handler::BloodImage)
        .method("OnObjectiveOk", &GamePlay_UI_Handler::OnObjectiveOk)
        .method("Ok", &GamePlay_UI_Handler::Ok)
        .method("HeadShotScore", &GamePlay_UI_Handler::HeadShotScore)
        .method("BodyShotScore", &GamePlay_UI_Handler::BodyShotScore)
        .method("hitText_Off", &GamePlay_UI_Handler::hitText_Off)
        .method("text_off", &GamePlay_UI_Handler::text_off)
        .method("Complete_level", &GamePlay_UI_Handler::Complete_level)
        .method("Wait", &GamePlay_UI_Handler::Wait)
        .method("Level_Completed", &GamePlay_UI_Handler::Level_Completed)
        .method("Level_Failed", &GamePlay_UI_Handler::Level_Failed)
        .method("OnTapPause", &GamePlay_UI_Handler::OnTapPause)
        .method("OnTapResume", &GamePlay_UI_Handler::OnTapResume)
        .method("OnTapRestart", &GamePlay_UI_Handler::OnTapRestart)
        .method("OnTapRestart_Success", &GamePlay_UI_Handler::OnTapRestart_Success)
        .method("OnTapNext", &GamePlay_UI_Handler::OnTapNext)
        .method("OnTapHome", &GamePlay_UI_Handler::OnTapHome)
        .method("Loading_off", &GamePlay_UI_Handler::Loading_off);
}

}  // namespace wildscope
