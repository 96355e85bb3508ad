// The objective tracker: runs a level as a sequence of objectives (the Level / Objective /
// AssociatedObject records). It makes the first objective's objects appear, counts enemy kills
// against the objective's total, and on each pass fades to black, swaps the old objective's
// objects for the new one's, optionally moves the player, and fades back. A few levels run a fixed
// scenario on top. At set-up it activates the player rig chosen by the stored "Selection".
// Depends on GlobalScripts, Timer and the stored settings. Scene events drive it; it never decides
// the level's outcome. Records that name missing objectives or objects are logged and skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/ObjectiveRecords.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class ObjectiveHandler : public ws::Component {
public:
    /// The live tracker; animals tagged "Enemy" report their death to it.
    static inline ws::Ref<ObjectiveHandler> instance;

    /// Objectives of every level, by level index.
    std::vector<Level> AllObjectives;
    /// Full-screen image faded between objectives.
    ws::Ref<ws::Image> toFade;
    /// The level index in use.
    int currentLevel = 0;
    /// The level has begun; the fades run only while it is set.
    bool Started = false;
    /// Index of the current objective.
    int Progress = 0;
    /// Enemies still to be killed in the current Kill objective.
    int Enemies = 0;
    /// The checkpoint message; its parent is the message box.
    ws::Ref<ws::Text> lastcheckpointtext;
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
    /// The two player rigs.
    ws::Ref<ws::SceneObject> players;
    ws::Ref<ws::SceneObject> players1;
    /// The kill display, "killed/total".
    ws::Ref<ws::Text> killedEnemies;
    int TotalEnemies = 0;
    int KilledEnem = 0;
    /// The player root moved between objectives; empty: nobody moves.
    ws::Ref<ws::SceneObject> Player;
    // Carried for the scene editor.
    std::vector<int> LevelsOrder;
    std::vector<ws::Ref<ws::SceneObject>> missionobj;
    int w = 0;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    /// Progress := 0 and objective 0's lists applied when its Use is set.
    void PreObjective();
    /// Begins the level: first objective's objects, level time, kill display.
    void InitObjeiveMech();
    /// Countdown := enemies x 80 s (levels < 6), x 60 s (< 11), x 40 s (others).
    void CalculateLevelTime();
    /// Moves Player (when set) to the position of `Position`; rotation unchanged.
    void SwitchPlayerPosition(ws::SceneObject* Position);
    /// Passes the current objective.
    void Progressed();
    void FadingIn();
    void FadingOut();
    /// Swaps the objects of the passed objective for the new one's (at full black).
    void OutOfViewProcess();
    /// Counts a kill of an animal tagged "Enemy".
    void EnemyKilled();
    void Pauseenemies();
    void Resumeenemies();
    void level_caseScenerio();
    /// Checkpoint message shown from 3 s to 8 s.
    void checklastobjective(const std::string& text);
    /// Checkpoint message shown from 0.1 s to 3 s; without an argument, the empty text.
    void settextontext(const std::string& settext);
    void settextontext();
    void on_highlightedtext();
    void off_highlightedtext();

    /// Countdown seconds for `enemies` at level `level`.
    static float levelTimeFor(int level, int enemies);

    static void reflect(ws::TypeBuilder<ObjectiveHandler>& t);

private:
    /// Objective `index` of the current level, or nullptr (logged) when there is none.
    Objective* objective(int index, bool report = true);
    /// The AObject of associated object `a` of objective 0, hidden (for the scenarios).
    void hideFirstObjectiveObject(int a);
    void applyLists(const Objective& o);
    void bringIn(AssociatedObject& a);
    void showKills();
    void chooseRig();
    void messageBox(bool on);
};

}  // namespace wildscope
