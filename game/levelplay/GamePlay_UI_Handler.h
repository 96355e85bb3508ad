// The gameplay HUD and referee: shows the chosen gun and the mission briefing, the kill counter and
// the shot rewards (100 coins a head shot, 50 a body shot, into the wallet at once), decides the
// level (success 3 s after the kill goal, failure on time-out or death), unlocks the next level, and
// runs pause, resume, restart, next and home with the time scale and the global volume. Depends on
// GlobalScripts, DamageManager (kill count), LevelsContoller (level times), PlayerPrefManager and
// CustomAnalytics. The mission texts cover levels 0..14; other levels keep the scene's texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class GamePlay_UI_Handler : public ws::Component {
public:
    /// The live HUD of the gameplay scene.
    static inline ws::Ref<GamePlay_UI_Handler> instance;

    static constexpr int kHeadShotCoins = 100;
    static constexpr int kBodyShotCoins = 50;
    /// Seconds between reaching the kill goal and the success panel (scaled time).
    static constexpr float kSuccessDelay = 3.0f;
    /// Seconds the hit labels stay up (scaled time).
    static constexpr float kHitTextSeconds = 2.5f;
    /// Fill gained by the restart bar per second of scaled time.
    static constexpr float kLoadingRate = 0.25f;

    ws::Ref<ws::SceneObject> successPanel;
    ws::Ref<ws::SceneObject> failedPanel;
    ws::Ref<ws::SceneObject> pausedPanel;
    ws::Ref<ws::SceneObject> loadingPanel;
    /// The mission briefing with its OK button.
    ws::Ref<ws::SceneObject> ObjectivePanel;
    /// Two sets of gun objects, by gun number; only the chosen one is shown.
    std::vector<ws::Ref<ws::SceneObject>> GunsModel;
    std::vector<ws::Ref<ws::SceneObject>> DummyGuns;
    /// The hit label and the reward label (objects carrying a Text).
    ws::Ref<ws::SceneObject> hitText;
    ws::Ref<ws::SceneObject> ScoreText;
    /// The kill counter, "kills/goal".
    ws::Ref<ws::Text> HuntedAnimal;
    /// The mission headline.
    ws::Ref<ws::Text> Animalname;
    /// The mission sentence.
    ws::Ref<ws::Text> ObjectiveText;
    /// Kill goal of each level, by level index.
    std::vector<int> kills;
    /// The restart loading bar.
    ws::Ref<ws::Image> loadingimage;
    /// The restart loading bar is running.
    bool loading = false;
    /// The blood overlay; shown and hidden by the player-damage trigger only.
    ws::Ref<ws::SceneObject> BloodImage;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void OnObjectiveOk();
    void Ok();
    void HeadShotScore();
    void BodyShotScore();
    void hitText_Off();
    void text_off();
    /// After each counted kill: at the goal, stops the clock and schedules Wait after 3 s.
    void Complete_level();
    void Wait();
    void Level_Completed();
    void Level_Failed();
    /// The success or the failure panel of the live HUD is up; the aim overlays stay off under it.
    static bool resultShown();
    void OnTapPause();
    void OnTapResume();
    void OnTapRestart();
    void OnTapRestart_Success();
    void OnTapNext();
    void OnTapHome();
    /// Waits 0.5 s, empties and hides the loading bar, reloads the active scene.
    ws::Sequence Loading_off();

    /// Headline and middle part of the mission sentence of a level (from the level table); nullopt
    /// outside it.
    struct MissionWords {
        const char* headline;
        const char* middle;
    };
    static std::optional<MissionWords> missionWords(int level);
    /// "Shoot  " + goal + middle + time + " Seconds", the time in its shortest decimal form.
    static std::string missionSentence(int goal, const char* middle, float seconds);
    /// The shortest decimal text that reads back as `v` (120 -> "120", 90.5 -> "90.5").
    static std::string shortestFloat(float v);

    static void reflect(ws::TypeBuilder<GamePlay_UI_Handler>& t);

private:
    std::optional<int> goal();
    void showShot(const char* label, const char* reward, int coins);
    static void setTimeAndVolume(float scale, float volume);
    static void reloadActiveScene();
    bool m_reportedNoGoal = false;
};

}  // namespace wildscope
