/*
 * Turns the chosen level index into a target count, a countdown limit and a set of targets
 * standing in the scene. Set-up reads the numbers from the tables; start then collects the spawn
 * points and places the targets, in that order, because placing draws from the collected points.
 * RandomPostions and isallocated run in parallel, so an index found free in one picks the point in
 * the other. The player is handled apart: ActiveMainPlayer relies on the list that start fills.
 */
#include "game/levelplay/LevelsContoller.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "game/core/GlobalScripts.h"
#include "game/levelplay/Timer.h"

namespace wildscope {

namespace {
// Takes a copy of the child list in its order, so children added to or removed from the root later
// do not show up in it. The root must be set.
std::vector<ws::Ref<ws::SceneObject>> childrenOf(const ws::Ref<ws::SceneObject>& root) {
    std::vector<ws::Ref<ws::SceneObject>> out;
    for (const auto& c : root->children()) out.emplace_back(c.get());
    return out;
}
}  // namespace

void LevelsContoller::onCreate() {
    instance = ws::Ref<LevelsContoller>(this);
    const int level = GlobalScripts::CurrLevelIndex;
    if (level >= 0 && level < int(TargetCount.size())) {
        // The count is only stored here; no target is placed until start, when the spawn points
        // are known.
        Total_TargetCount = TargetCount[size_t(level)];
    } else {
        ws::Log::error("LevelsContoller: no TargetCount entry for level " + std::to_string(level));
        // With a count of 0 the placing loop does not run at all, so the level starts without
        // targets.
        Total_TargetCount = 0;
    }
    if (level >= 0 && level < int(TimeCount.size())) {
        // Needs Timer's set-up to have run already: that is where timemanager is set and the
        // default of 300 seconds is written. In the other order the default would replace the
        // level's limit.
        Timer::timemanager->time = TimeCount[size_t(level)];
    } else {
        // The countdown then keeps the 300 seconds that Timer gave it.
        ws::Log::error("LevelsContoller: no TimeCount entry for level " + std::to_string(level));
    }
}

void LevelsContoller::onStart() {
    AssignedTarget_RandomPostion(0);
    AssignedPlayer_RandomPostion(0);
    placeTargets();
}

void LevelsContoller::AssignedTarget_RandomPostion(int /*TempIndex*/) {
    RandomPostions = childrenOf(Targets_Root);
    isallocated.assign(RandomPostions.size(), 0);
}

void LevelsContoller::AssignedPlayer_RandomPostion(int /*TempIndex*/) { PlayerPostions = childrenOf(Player_Root); }

// Example with five points where 2 and 3 are taken: a draw of 2 scans on to 4, and a draw of 1
// takes 1 itself. If 4 is taken as well, a draw of 3 finds nothing and leads to a new draw. A free
// point just behind taken ones is therefore chosen more often than the others.
int LevelsContoller::choosePoint() const {
    const int n = int(RandomPostions.size());
    // Draw, then scan forward without wrapping; draw again when the scan ran off the end. The
    // caller has made sure a free point exists, so this ends.
    for (;;) {
        for (int i = ws::Random::range(0, n); i < n; ++i)
            if (isallocated[size_t(i)] == 0) return i;
    }
}

bool LevelsContoller::EnemyGenerator() {
    // Both lists are also reflected fields, so their lengths may differ. Starting again with one
    // zero per point keeps each index from choosePoint valid in both.
    if (isallocated.size() != RandomPostions.size()) isallocated.assign(RandomPostions.size(), 0);
    // This test is what lets choosePoint end: with no zero in the list its loop would draw for
    // ever. An empty list of points stops here too.
    if (std::find(isallocated.begin(), isallocated.end(), 0) == isallocated.end()) {
        ws::Log::warning("LevelsContoller: no free target spawn point left; target not placed");
        return false;
    }
    const int level = GlobalScripts::CurrLevelIndex;
    // The template is looked up before a point is chosen, so a level without one uses up no spawn
    // point.
    ws::SceneObject* tmpl = TargetsObject->child(level);
    if (!tmpl) {
        ws::Log::error("LevelsContoller: TargetsObject has no target template for level " + std::to_string(level));
        return false;
    }
    const int r = choosePoint();
    // Marked at once, so the next call cannot put a second target on the same point.
    isallocated[size_t(r)] = 1;
    const ws::SceneObject& point = *RandomPostions[size_t(r)];
    ws::SceneObject* target = ws::instantiate(*tmpl, point.transform().position(), point.transform().rotation());
    // Numbered in placing order, so each target can be told apart by name.
    target->setName(tmpl->name() + "_" + std::to_string(m_placed++));
    return true;
}

// Stops at the first failure, since a full list or a missing template would fail the same way on
// each further try. With 8 targets wanted and 5 points, five are placed, the sixth call logs one
// warning and the loop ends.
void LevelsContoller::placeTargets() {
    for (int i = 0; i < Total_TargetCount; ++i)
        if (!EnemyGenerator()) break;
}

// A further call adds another batch on the points still free, and the numbers in the names carry
// on from m_placed.
void LevelsContoller::Target_Instantiater() { placeTargets(); }

void LevelsContoller::ActiveMainPlayer(ws::SceneObject* player) {
    // Stored before the index check, so MainPlayer is set even when no spawn point exists; the
    // object is then neither moved nor shown.
    MainPlayer = ws::Ref<ws::SceneObject>(player);
    if (PlayerPosNo < 0 || PlayerPosNo >= int(PlayerPostions.size())) {
        ws::Log::error("LevelsContoller: no player spawn point " + std::to_string(PlayerPosNo));
        return;
    }
    const ws::SceneObject& point = *PlayerPostions[size_t(PlayerPosNo)];
    MainPlayer->transform().setPosition(point.transform().position());
    MainPlayer->transform().setRotation(point.transform().rotation());
    // Activated last, so the player first appears at the spawn point and not where it stood
    // before.
    MainPlayer->setActive(true);
}

// A lower order number means earlier set-up: Timer registers -200, which puts it ahead of this
// class.
void LevelsContoller::reflect(ws::TypeBuilder<LevelsContoller>& t) {
    // After the countdown's set-up (which writes its default time), before everything else.
    t.order(-100)
        .field("TargetCount", &LevelsContoller::TargetCount)
        .field("TimeCount", &LevelsContoller::TimeCount)
        .field("Total_TargetCount", &LevelsContoller::Total_TargetCount)
        .field("Targets_Root", &LevelsContoller::Targets_Root)
        .field("Player_Root", &LevelsContoller::Player_Root)
        .field("TargetsObject", &LevelsContoller::TargetsObject)
        .field("RandomPostions", &LevelsContoller::RandomPostions)
        .field("isallocated", &LevelsContoller::isallocated)
        .field("PlayerPostions", &LevelsContoller::PlayerPostions)
        .field("PlayerPosNo", &LevelsContoller::PlayerPosNo)
        .field("MainPlayer", &LevelsContoller::MainPlayer)
        .field("Targets_Position_Holder", &LevelsContoller::Targets_Position_Holder)
        .field("Player_PositionHolder", &LevelsContoller::Player_PositionHolder)
        .field("EnvironmentNo", &LevelsContoller::EnvironmentNo)
        .field("isExist", &LevelsContoller::isExist)
        .method("AssignedTarget_RandomPostion", &LevelsContoller::AssignedTarget_RandomPostion)
        .method("AssignedPlayer_RandomPostion", &LevelsContoller::AssignedPlayer_RandomPostion)
        .method("EnemyGenerator", &LevelsContoller::EnemyGenerator)
        .method("Target_Instantiater", &LevelsContoller::Target_Instantiater)
        .method("ActiveMainPlayer", &LevelsContoller::ActiveMainPlayer);
}

}  // namespace wildscope
