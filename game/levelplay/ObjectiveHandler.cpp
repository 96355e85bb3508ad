/*
 * Steps through the current level's objectives, with Progress as the index that ties the methods
 * together. InitObjeiveMech must run first: it sets Started, without which the fades stand still.
 * Progressed moves the index on and either starts a fade or, after the last objective, clears up
 * directly. During a fade, onFrame raises the image's alpha, OutOfViewProcess swaps the objects
 * once the view is covered, and the alpha falls again. Kills reach EnemyKilled separately and
 * change only the counters and their display.
 */
#include "game/levelplay/ObjectiveHandler.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/GlobalScripts.h"
#include "game/core/PlayerPrefManager.h"
#include "game/core/StoredKeys.h"
#include "game/levelplay/Timer.h"

namespace wildscope {

namespace {

// to_chars writes the shortest text that reads back as the same float and adds no terminating
// zero, so the string is built from the start and end pointers.
std::string alphaText(float a) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, a);
    return std::string(buf, res.ptr);
}

void show(const ws::Ref<ws::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

// Six enemies give 480 s at level 5, 360 s at level 6 and 240 s at level 11.
float ObjectiveHandler::levelTimeFor(int level, int enemies) {
    const float perEnemy = level < 6 ? 80.0f : (level < 11 ? 60.0f : 40.0f);
    return float(enemies) * perEnemy;
}

// Pass false for `report` where having no such objective is a normal answer, such as when looking
// past the last one. The pointer leads into AllObjectives, so it must not be kept across a change
// to that list.
Objective* ObjectiveHandler::objective(int index, bool report) {
    if (currentLevel < 0 || currentLevel >= int(AllObjectives.size())) {
        if (report) ws::Log::error("ObjectiveHandler: no objectives for level " + std::to_string(currentLevel));
        return nullptr;
    }
    auto& all = AllObjectives[size_t(currentLevel)].All;
    if (index < 0 || index >= int(all.size())) {
        if (report)
            ws::Log::error("ObjectiveHandler: level " + std::to_string(currentLevel) + " has no objective " + std::to_string(index));
        return nullptr;
    }
    return &all[size_t(index)];
}

void ObjectiveHandler::chooseRig() {
    const int selection = ws::Settings::getInt(keys::Selection, 0);
    // A stored value other than 0 or 1 activates no rig and logs nothing.
    ws::Ref<ws::SceneObject>* rig = selection == 0 ? &players : (selection == 1 ? &players1 : nullptr);
    if (!rig) return;
    if (!*rig) {
        ws::Log::error("ObjectiveHandler: no player rig for Selection " + std::to_string(selection));
        return;
    }
    ws::SceneObject& r = **rig;
    r.setActive(true);
    // The rig's own body would fill the first-person view.
    if (ws::SceneObject* body = r.child(0))
        if (auto* mesh = body->getComponent<ws::Renderer>()) mesh->setEnabled(false);
    if (ws::SceneObject* extra = r.child(2)) extra->setActive(false);
}

void ObjectiveHandler::onCreate() {
    chooseRig();
    instance = ws::Ref<ObjectiveHandler>(this);
    currentLevel = GlobalScripts::CurrLevelIndex;
}

void ObjectiveHandler::onStart() { Started = false; }

// One step per frame. When the fade in finishes it sets fadeOut, which is first acted on in the
// next frame.
void ObjectiveHandler::onFrame() {
    if (!Started || !fading) return;
    if (fadeIn) FadingIn();
    else if (fadeOut) FadingOut();
}

// Disabling comes second, so an object named in both lists ends up hidden.
void ObjectiveHandler::applyLists(const Objective& o) {
    for (const auto& e : o.AsociatedObjectsToEnable) show(e, true);
    for (const auto& e : o.AsociatedObjectsToDisable) show(e, false);
}

// With a Prefab, AObject only marks the place and must be set; the clone is kept in Instanced so
// that it can be destroyed when the objective is passed. Without one, AObject itself is shown.
void ObjectiveHandler::bringIn(AssociatedObject& a) {
    if (a.Prefab) {
        ws::SceneObject& at = *a.AObject;
        a.Instanced = ws::Ref<ws::SceneObject>(ws::instantiate(*a.Prefab, at.transform().position(), at.transform().rotation()));
    } else {
        show(a.AObject, true);
    }
}

void ObjectiveHandler::showKills() {
    killedEnemies->text = std::to_string(KilledEnem) + "/" + std::to_string(TotalEnemies);
}

void ObjectiveHandler::PreObjective() {
    Progress = 0;
    if (Objective* o = objective(0))
        if (o->Use) applyLists(*o);
}

// The order matters: Enemies is set from the objective before CalculateLevelTime multiplies it and
// before TotalEnemies copies it. When the first objective is not a Kill, Enemies keeps the value
// it already had, and both results come from that.
void ObjectiveHandler::InitObjeiveMech() {
    Progress = 0;
    Started = true;
    // Read again because the chosen level may have changed since set-up.
    currentLevel = GlobalScripts::CurrLevelIndex;
    Objective* o = objective(0);
    if (!o) return;
    if (o->type == ObjectiveTypes::Kill) Enemies = int(o->AsociatedObjects.size());
    CalculateLevelTime();
    for (auto& a : o->AsociatedObjects) bringIn(a);
    if (o->SwitchPlayer) SwitchPlayerPosition(o->PositionRef.getOrNull());
    if (o->Use) applyLists(*o);
    TotalEnemies = Enemies;
    showKills();
}

// Replaces whatever limit the countdown held, including one written by LevelsContoller.
void ObjectiveHandler::CalculateLevelTime() { Timer::timemanager->time = levelTimeFor(currentLevel, Enemies); }

void ObjectiveHandler::SwitchPlayerPosition(ws::SceneObject* Position) {
    if (!Player) return;
    if (!Position) {
        ws::Log::error("ObjectiveHandler: an objective moves the player but has no PositionRef");
        return;
    }
    Player->transform().setPosition(Position->transform().position());
}

// The index moves first, so the scenario and the lookup below both see the new objective, and the
// passed one is at Progress - 1. With three objectives, going from 1 to 2 starts a fade, while
// going from 2 to 3 finds nothing and clears up objective 2.
void ObjectiveHandler::Progressed() {
    ++Progress;
    level_caseScenerio();
    // Not reported, since running past the last objective is how a level's sequence normally ends.
    if (objective(Progress, false)) {
        toFade->object().setActive(true);
        fading = true;
        fadeIn = true;
        fadeOut = false;
        return;
    }
    // The last objective is passed: its objects go at once, without a fade.
    Objective* last = objective(Progress - 1);
    if (!last) return;
    for (auto& a : last->AsociatedObjects) {
        if (!a.DisableOnNext) continue;
        if (a.Instanced) ws::destroy(a.Instanced.getOrNull());
        else show(a.AObject, false);
    }
}

// Alpha grows by the frame time, so a full fade takes one second of game time, or two real seconds
// at time scale 0.5. The swap waits for alpha to reach 1, and clearing fadeIn makes it happen once
// per fade.
void ObjectiveHandler::FadingIn() {
    ws::Log::info("in: " + alphaText(toFade->color.a));
    if (toFade->color.a >= 1) {
        fadeIn = false;
        fadeOut = true;
        OutOfViewProcess();
    } else {
        toFade->color.a += ws::Time::deltaTime();
    }
}

void ObjectiveHandler::FadingOut() {
    ws::Log::info("out: " + alphaText(toFade->color.a));
    if (toFade->color.a <= 0) {
        fadeOut = false;
        fading = false;
        fadeIn = false;
        // Switched off when clear, so the full-screen image is not left active between fades;
        // Progressed turns it on again.
        toFade->object().setActive(false);
    } else {
        toFade->color.a -= ws::Time::deltaTime();
    }
}

// The passed objective is cleared before the next is brought in, so a scene object used by both is
// hidden and then shown again. In the reverse order it would end up hidden.
void ObjectiveHandler::OutOfViewProcess() {
    if (Objective* passed = objective(Progress - 1)) {
        for (auto& a : passed->AsociatedObjects) {
            // Objects without this flag stay in the scene after their objective is passed.
            if (!a.DisableOnNext) continue;
            if (!a.Prefab) show(a.AObject, false);
            else if (a.Instanced) ws::destroy(a.Instanced.getOrNull());
        }
    }
    Objective* next = objective(Progress);
    if (!next) return;
    for (auto& a : next->AsociatedObjects) bringIn(a);
    if (next->type == ObjectiveTypes::Kill) Enemies = int(next->AsociatedObjects.size());
    if (next->SwitchPlayer) SwitchPlayerPosition(next->PositionRef.getOrNull());
    // Applied last, so the lists have the final say over objects that bringIn has just shown.
    if (next->Use) applyLists(*next);
}

// Outside a Kill objective, kills count only while enemies are left over from an earlier one. With
// two left, the next two kills count and a third is ignored.
void ObjectiveHandler::EnemyKilled() {
    Objective* o = objective(Progress, false);
    const bool kill = o && o->type == ObjectiveTypes::Kill;
    if (!kill && Enemies == 0) return;
    Enemies = PlayerPrefManager::addSaturating(Enemies, -1);
    KilledEnem = PlayerPrefManager::addSaturating(KilledEnem, 1);
    showKills();
}

// Uses the same test as Resumeenemies, so resuming reaches the objects hidden here provided
// Progress has not moved in between.
void ObjectiveHandler::Pauseenemies() {
    Objective* o = objective(Progress);
    if (!o || o->type != ObjectiveTypes::Kill) return;
    for (auto& a : o->AsociatedObjects)
        if (a.DisableOnNext) show(a.AObject, false);
}

void ObjectiveHandler::Resumeenemies() {
    Objective* o = objective(Progress);
    if (!o || o->type != ObjectiveTypes::Kill) return;
    for (auto& a : o->AsociatedObjects)
        if (a.DisableOnNext) show(a.AObject, true);
}

// Works on objective 0 whatever Progress is, so a scenario can remove one of the opening objects
// later in the level.
void ObjectiveHandler::hideFirstObjectiveObject(int a) {
    Objective* first = objective(0);
    if (!first) return;
    if (a < 0 || a >= int(first->AsociatedObjects.size())) {
        ws::Log::error("ObjectiveHandler: level " + std::to_string(currentLevel) + " has no associated object " + std::to_string(a));
        return;
    }
    first->AsociatedObjects[size_t(a)].AObject->setActive(false);
}

// Called by Progressed after the index has moved, so each case names the objective being entered,
// not the one passed. Level numbers are indices from 0.
void ObjectiveHandler::level_caseScenerio() {
    switch (currentLevel) {
    case 1:
        if (Progress == 1) ws::Log::info("Current Progress 1");
        if (Progress == 3) checklastobjective(" Now Shoot Barral to Destroy Tank ");
        if (Progress == 4) checklastobjective(" Go to the Final Check Point. ");
        break;
    case 2:
        if (Progress == 3) {
            checklastobjective("Congratulations All prisoners are free Now");
            // Passes this objective by itself after the delay. Progress is then 4, which has no
            // case for this level, so the call does not repeat.
            invokeLater("Progressed", 3);
        }
        break;
    case 11:
    case 12:
        if (Progress == 2) {
            hideFirstObjectiveObject(1);
            invokeLater("Progressed", 3);
        }
        break;
    case 13:
        if (Progress == 2) {
            hideFirstObjectiveObject(2);
            hideFirstObjectiveObject(3);
        }
        break;
    case 14:
        if (Progress == 2) hideFirstObjectiveObject(1);
        break;
    default:
        break;
    }
}

// The text changes at once, even if the box is already open. Both delays count from this call,
// which leaves the box open for five seconds.
void ObjectiveHandler::checklastobjective(const std::string& text) {
    lastcheckpointtext->text = text;
    invokeLater("on_highlightedtext", 3);
    invokeLater("off_highlightedtext", 8);
}

void ObjectiveHandler::settextontext(const std::string& settext) {
    lastcheckpointtext->text = settext;
    invokeLater("on_highlightedtext", 0.1f);
    invokeLater("off_highlightedtext", 3);
}

void ObjectiveHandler::settextontext() { settextontext(std::string()); }

// Switches the parent instead of the text, so the box around the message comes and goes with it.
void ObjectiveHandler::messageBox(bool on) {
    ws::SceneObject* box = lastcheckpointtext->object().parent();
    if (!box) {
        ws::Log::error("ObjectiveHandler: lastcheckpointtext has no message box around it");
        return;
    }
    box->setActive(on);
}

void ObjectiveHandler::on_highlightedtext() { messageBox(true); }
void ObjectiveHandler::off_highlightedtext() { messageBox(false); }

// The delayed calls above name Progressed, on_highlightedtext and off_highlightedtext as strings,
// so a rename must change both places. settextontext has two overloads, and the casts tell the
// compiler which one each entry means.
void ObjectiveHandler::reflect(ws::TypeBuilder<ObjectiveHandler>& t) {
    using H = ObjectiveHandler;
    t.field("AllObjectives", &H::AllObjectives)
        .field("toFade", &H::toFade)
        .field("currentLevel", &H::currentLevel)
        .field("Started", &H::Started)
        .field("Progress", &H::Progress)
        .field("Enemies", &H::Enemies)
        .field("lastcheckpointtext", &H::lastcheckpointtext)
        .field("fading", &H::fading)
        .field("fadeIn", &H::fadeIn)
        .field("fadeOut", &H::fadeOut)
        .field("players", &H::players)
        .field("players1", &H::players1)
        .field("killedEnemies", &H::killedEnemies)
        .field("TotalEnemies", &H::TotalEnemies)
        .field("KilledEnem", &H::KilledEnem)
        .field("Player", &H::Player)
        .field("LevelsOrder", &H::LevelsOrder)
        .field("missionobj", &H::missionobj)
        .field("w", &H::w)
        .method("PreObjective", &H::PreObjective)
        .method("InitObjeiveMech", &H::InitObjeiveMech)
        .method("CalculateLevelTime", &H::CalculateLevelTime)
        .method("SwitchPlayerPosition", &H::SwitchPlayerPosition)
        .method("Progressed", &H::Progressed)
        .method("FadingIn", &H::FadingIn)
        .method("FadingOut", &H::FadingOut)
        .method("OutOfViewProcess", &H::OutOfViewProcess)
        .method("EnemyKilled", &H::EnemyKilled)
        .method("Pauseenemies", &H::Pauseenemies)
        .method("Resumeenemies", &H::Resumeenemies)
        .method("level_caseScenerio", &H::level_caseScenerio)
        .method("checklastobjective", &H::checklastobjective)
        .method("settextontext", static_cast<void (H::*)(const std::string&)>(&H::settextontext))
        .method("settextontext", static_cast<void (H::*)()>(&H::settextontext))
        .method("on_highlightedtext", &H::on_highlightedtext)
        .method("off_highlightedtext", &H::off_highlightedtext);
}

}  // namespace wildscope
