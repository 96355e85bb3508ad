// Sets up the hunt for the level chosen in the menu: the level's target count and time limit from
// two per-level tables (the limit goes to the countdown), the spawn points laid out under two root
// objects, and the level's targets cloned from its template at distinct random spawn points.
// Depends on GlobalScripts (level index) and Timer. Limits: asked for more targets than free spawn
// points, it places what fits and stops with a warning.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class LevelsContoller : public ws::Component {
public:
    /// The live controller; the HUD reads the level times through it.
    static inline ws::Ref<LevelsContoller> instance;

    /// Number of targets of each level, by level index.
    std::vector<int> TargetCount;
    /// Time limit of each level in seconds, by level index.
    std::vector<float> TimeCount;
    /// Number of targets of the current level (set at set-up).
    int Total_TargetCount = 0;
    /// Its children, in order, are the target spawn points.
    ws::Ref<ws::SceneObject> Targets_Root;
    /// Its children, in order, are the player spawn points.
    ws::Ref<ws::SceneObject> Player_Root;
    /// Its child k is the target template of level k.
    ws::Ref<ws::SceneObject> TargetsObject;
    /// The target spawn points (filled at start).
    std::vector<ws::Ref<ws::SceneObject>> RandomPostions;
    /// One entry per target spawn point: 1 once a target stands there.
    std::vector<int> isallocated;
    /// The player spawn points (filled at start).
    std::vector<ws::Ref<ws::SceneObject>> PlayerPostions;
    /// The player spawn point used by ActiveMainPlayer.
    int PlayerPosNo = 0;
    /// The player object (set by ActiveMainPlayer).
    ws::Ref<ws::SceneObject> MainPlayer;
    // Carried for the scene editor.
    std::vector<ws::Ref<ws::SceneObject>> Targets_Position_Holder;
    std::vector<ws::Ref<ws::SceneObject>> Player_PositionHolder;
    int EnvironmentNo = 0;
    bool isExist = false;

    void onCreate() override;
    void onStart() override;

    /// RandomPostions := the children of Targets_Root; isallocated all 0. The argument is ignored.
    void AssignedTarget_RandomPostion(int TempIndex);
    /// PlayerPostions := the children of Player_Root. The argument is ignored.
    void AssignedPlayer_RandomPostion(int TempIndex);
    /// Places one target at a free random spawn point, named after its template and numbered in
    /// placing order ("Target_0_Brachiosaurus_1"); false when none could be placed.
    bool EnemyGenerator();
    /// EnemyGenerator Total_TargetCount times (for scene events).
    void Target_Instantiater();
    /// Puts `player` at player spawn point PlayerPosNo and shows it (for scene events).
    void ActiveMainPlayer(ws::SceneObject* player);

    static void reflect(ws::TypeBuilder<LevelsContoller>& t);

private:
    void placeTargets();
    /// The spawn point index the generator chooses: a draw, then the first free one after it.
    int choosePoint() const;
    int m_placed = 0;
};

}  // namespace wildscope
