/*
 * Checks how ObjectiveHandler runs a level's list of objectives: beginning one shows or clones its
 * objects and sets the countdown, kills update the display, and passing one either fades to the
 * next or clears the last. Tests build objectives from standing() and cloned() objects, hand them
 * to tracker(), which activates the handler and runs a frame, and only then call InitObjeiveMech()
 * and Progressed(). Several tests write Progress directly to reach a late step of a level. Fades
 * and timed messages are checked by letting game time run with seconds(). RigTest covers the
 * choice of player rig, which happens on activation.
 */
#include "game/levelplay/ObjectiveHandler.h"

#include "engine/render/Renderer.h"
#include "game/levelplay/Timer.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::AssociatedObject;
using wildscope::GlobalScripts;
using wildscope::Level;
using wildscope::Objective;
using wildscope::ObjectiveHandler;
using wildscope::ObjectiveTypes;

TEST(ObjectiveTime, EnemiesTimesTheLevelRate) {
    struct Case {
        int level, enemies;
        float seconds;
    };
    // The time is enemies times a rate that falls with the level: 5 enemies give 400 seconds at
    // level 3 (80 each), 300 at level 7 (60 each) and 200 at level 12 (40 each). Levels 5, 6, 10
    // and 11 pin the steps: 80 up to 5, 60 from 6 to 10, 40 from 11. The last case shows that a
    // negative count is not clamped.
    for (Case c : {Case{3, 5, 400}, Case{7, 5, 300}, Case{12, 5, 200}, Case{5, 1, 80}, Case{6, 1, 60}, Case{10, 2, 120},
                   Case{11, 2, 80}, Case{0, 0, 0}, Case{2, -1, -80}})
        EXPECT_EQ(ObjectiveHandler::levelTimeFor(c.level, c.enemies), c.seconds) << c.level << " " << c.enemies;
}

class ObjectiveTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        // Made before any tracker, because beginning a level writes its time limit to this
        // countdown.
        timer = make("Timer")->addComponent<wildscope::Timer>();
        ws::Time::setTimeScale(1);
    }
    /// A tracker for `levels`, with a fade image, a message box and a kill display.
    ObjectiveHandler* tracker(std::vector<Level> levels) {
        // Kept inactive until its fields are filled, so the set-up finds the levels, fade image,
        // texts and player in place.
        auto* o = make("Objectives", nullptr, false);
        auto* h = o->addComponent<ObjectiveHandler>();
        h->AllObjectives = std::move(levels);
        auto* fade = make("toFade");
        h->toFade = fade->addComponent<ws::Image>();
        // Starts fully transparent, so the alpha alone tells how far a fade has come.
        h->toFade->color = ws::Color{0, 0, 0, 0};
        fade->setActive(false);
        box = make("MessageBox");
        // The text is a child of the box, and the tests read the box's active state to see whether
        // a message is showing.
        h->lastcheckpointtext = textObject("lastcheckpointtext", box);
        box->setActive(false);
        h->killedEnemies = textObject("killedEnemies");
        player = make("PlayerRoot");
        h->Player = player;
        o->setActive(true);
        // Its start clears Started, so the level begins after the first frame, as scene events do.
        engine->frames(1);
        return h;
    }
    /// An associated object standing in the scene (hidden until its objective begins).
    AssociatedObject standing(const std::string& name, bool disableOnNext = true) {
        AssociatedObject a;
        // When true, the object is hidden as its objective is passed and also while enemies are
        // paused; when false, it is left alone in both cases.
        a.DisableOnNext = disableOnNext;
        a.AObject = make(name);
        a.AObject->setActive(false);
        return a;
    }
    /// An associated object cloned from a template at a placement.
    AssociatedObject cloned(const std::string& name, ws::Vec3 at, bool disableOnNext = true) {
        AssociatedObject a;
        a.DisableOnNext = disableOnNext;
        // The prefab hangs below an inactive parent, so the template is not active in the scene
        // although its own flag is on.
        templates.push_back(make("Templates"));
        templates.back()->setActive(false);
        a.Prefab = make(name, templates.back());
        // With a prefab set, this object only marks the place where the clone goes.
        a.AObject = make(name + "_Place");
        a.AObject->transform().setPosition(at);
        return a;
    }
    Objective objective(ObjectiveTypes type, std::vector<AssociatedObject> objs) {
        Objective o;
        o.type = type;
        o.AsociatedObjects = std::move(objs);
        return o;
    }
    static Level level(std::vector<Objective> all) {
        Level l;
        l.All = std::move(all);
        return l;
    }
    /// Levels 0..n-1, each a copy of `l`.
    static std::vector<Level> upTo(int n, const Level& l) { return std::vector<Level>(size_t(n), l); }

    wildscope::Timer* timer = nullptr;
    ws::SceneObject* box = nullptr;
    ws::SceneObject* player = nullptr;
    // The inactive parents of the prefabs, one per cloned() call.
    std::vector<ws::SceneObject*> templates;
};

TEST_F(ObjectiveTest, BeginningAKillObjectiveSetsTimeShowsObjectsAndTheDisplay) {
    GlobalScripts::CurrLevelIndex = 3;
    std::vector<AssociatedObject> five;
    for (int i = 0; i < 4; ++i) five.push_back(standing("Enemy" + std::to_string(i)));
    // Standing and cloned objects both count as enemies: 4 + 1 = 5, which at level 3 gives 5 * 80
    // = 400 seconds.
    five.push_back(cloned("Tank", {5, 0, 9}));
    Objective first = objective(ObjectiveTypes::Kill, five);
    first.SwitchPlayer = true;
    first.PositionRef = make("Start");
    first.PositionRef->transform().setPosition({7, 1, 2});
    first.Use = true;
    // Use, set above, puts the enable and disable lists into effect. The empty second reference
    // checks that a gap in a list is passed over.
    first.AsociatedObjectsToEnable = {ws::Ref<ws::SceneObject>(make("Gate")), ws::Ref<ws::SceneObject>()};
    first.AsociatedObjectsToEnable[0]->setActive(false);
    first.AsociatedObjectsToDisable = {ws::Ref<ws::SceneObject>(make("Wall"))};
    // Four copies are the fewest that give the list an entry at index 3, the current level.
    ObjectiveHandler* h = tracker(upTo(4, level({first})));
    h->InitObjeiveMech();
    EXPECT_TRUE(h->Started);
    EXPECT_EQ(h->Enemies, 5);
    EXPECT_EQ(timer->time, 400.0f);
    // findObject does not return inactive objects, so throughout these tests it serves as a check
    // for being visible.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ws::findObject("Enemy" + std::to_string(i)));
    // The handler works on its own copy of the levels, so the clone has to be looked up there and
    // not in `first`.
    auto& tank = h->AllObjectives[3].All[0].AsociatedObjects[4];
    ASSERT_TRUE(tank.Instanced);
    EXPECT_EQ(tank.Instanced->transform().position(), (ws::Vec3{5, 0, 9}));
    EXPECT_EQ(player->transform().position(), (ws::Vec3{7, 1, 2}));
    EXPECT_TRUE(ws::findObject("Gate"));
    EXPECT_FALSE(ws::findObject("Wall"));
    EXPECT_EQ(h->TotalEnemies, 5);
    EXPECT_EQ(h->killedEnemies->text, "0/5");
}

TEST_F(ObjectiveTest, ANonKillFirstObjectiveLeavesZeroEnemiesAndZeroSeconds) {
    GlobalScripts::CurrLevelIndex = 0;
    // Only objects of a kill objective count as enemies. The crate adds none, so the time is 0 *
    // 80 = 0 seconds.
    ObjectiveHandler* h = tracker({level({objective(ObjectiveTypes::Secure, {standing("Crate")})})});
    h->InitObjeiveMech();
    EXPECT_EQ(h->Enemies, 0);
    EXPECT_EQ(timer->time, 0.0f);
    EXPECT_EQ(h->killedEnemies->text, "0/0");
}

TEST_F(ObjectiveTest, KillsCountPastZeroOnlyInKillObjectives) {
    ObjectiveHandler* h = tracker({level({objective(ObjectiveTypes::Kill, {standing("A")}), objective(ObjectiveTypes::Rescue, {})})});
    h->InitObjeiveMech();
    // One enemy and two kills: Enemies goes from 1 to 0 to -1, and the display runs past its total
    // to 2/1.
    h->EnemyKilled();
    h->EnemyKilled();
    EXPECT_EQ(h->Enemies, -1);
    EXPECT_EQ(h->killedEnemies->text, "2/1");
    // In the rescue objective kills count only while enemies are above zero.
    h->Progress = 1;
    // The first of the next two kills takes Enemies to 0 and counts; the second finds 0 and is
    // ignored, so KilledEnem ends at 2 + 1 = 3.
    h->Enemies = 1;
    h->EnemyKilled();
    h->EnemyKilled();
    EXPECT_EQ(h->Enemies, 0);
    EXPECT_EQ(h->KilledEnem, 3);
}

TEST_F(ObjectiveTest, PassingFadesToBlackSwapsObjectsAndFadesBack) {
    // One object for each outcome of passing: hidden, left standing, and a clone to be destroyed.
    Objective first = objective(ObjectiveTypes::Kill, {standing("Old"), standing("Stays", false), cloned("OldClone", {1, 0, 0})});
    Objective second = objective(ObjectiveTypes::Kill, {standing("New"), cloned("NewClone", {2, 0, 0}), standing("New2")});
    second.SwitchPlayer = true;
    second.PositionRef = make("Second");
    second.PositionRef->transform().setPosition({3, 0, 3});
    ObjectiveHandler* h = tracker({level({first, second})});
    h->InitObjeiveMech();
    // Taken before the objective is passed, so that the test can later see this reference turn
    // empty when the clone is destroyed.
    ws::Ref<ws::SceneObject> oldClone = h->AllObjectives[0].All[0].AsociatedObjects[2].Instanced;
    ASSERT_TRUE(oldClone);
    // With another objective to follow, this only starts the fade; the objects are swapped once
    // the screen is black.
    h->Progressed();
    EXPECT_TRUE(h->fading && h->fadeIn && !h->fadeOut);
    EXPECT_TRUE(h->toFade->object().activeSelf());
    // Nothing changes until the screen is black, about a second later.
    seconds(0.5);
    EXPECT_TRUE(ws::findObject("Old"));
    // Half the alpha after half a second, so a full fade takes one second; the tolerance allows
    // for whole frames.
    EXPECT_NEAR(h->toFade->color.a, 0.5f, 0.02f);
    // Brings the total to 1.05 seconds, just past full black, where the swap must have happened.
    seconds(0.55);
    EXPECT_FALSE(ws::findObject("Old"));
    EXPECT_TRUE(ws::findObject("Stays"));
    EXPECT_TRUE(ws::findObject("New"));
    EXPECT_TRUE(ws::findObject("New2"));
    EXPECT_TRUE(h->AllObjectives[0].All[1].AsociatedObjects[1].Instanced);
    // Counted afresh from the second objective: New, NewClone and New2.
    EXPECT_EQ(h->Enemies, 3);
    EXPECT_EQ(player->transform().position(), (ws::Vec3{3, 0, 3}));
    EXPECT_TRUE(h->fadeOut);
    // Gives the destroyed clone one more frame before its reference has to read empty.
    engine->frames(1);
    EXPECT_FALSE(oldClone);
    seconds(1.1);
    EXPECT_FALSE(h->fading);
    EXPECT_FALSE(h->toFade->object().activeSelf());
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "in: 0"), 1);
    // The kill display keeps the first objective's total.
    EXPECT_EQ(h->killedEnemies->text, "0/3");
}

TEST_F(ObjectiveTest, PassingTheLastObjectiveClearsItAtOnce) {
    ObjectiveHandler* h = tracker({level({objective(ObjectiveTypes::Kill, {standing("Deer"), cloned("Bear", {}), standing("Keep", false)})})});
    h->InitObjeiveMech();
    // No objective follows, so there is no fade to wait for, and the standing object is hidden
    // before this call returns.
    h->Progressed();
    EXPECT_FALSE(h->fading);
    EXPECT_FALSE(ws::findObject("Deer"));
    EXPECT_TRUE(ws::findObject("Keep"));
    engine->frames(1);
    EXPECT_FALSE(h->AllObjectives[0].All[0].AsociatedObjects[1].Instanced);
}

TEST_F(ObjectiveTest, PauseAndResumeOnlyTouchDisableOnNextObjectsOfKillObjectives) {
    ObjectiveHandler* h = tracker({level({objective(ObjectiveTypes::Kill, {standing("Wolf"), standing("Rock", false)})})});
    h->InitObjeiveMech();
    h->Pauseenemies();
    EXPECT_FALSE(ws::findObject("Wolf"));
    EXPECT_TRUE(ws::findObject("Rock"));
    h->Resumeenemies();
    EXPECT_TRUE(ws::findObject("Wolf"));
    // Only the type changes while Wolf is visible again, so its staying visible after the next
    // pause is due to the type alone.
    h->AllObjectives[0].All[0].type = ObjectiveTypes::Secure;
    h->Pauseenemies();
    EXPECT_TRUE(ws::findObject("Wolf"));
}

TEST_F(ObjectiveTest, LevelTwoFreesThePrisonersAndMovesOnByItself) {
    GlobalScripts::CurrLevelIndex = 2;
    Level l = level({objective(ObjectiveTypes::Secure, {}), objective(ObjectiveTypes::Secure, {}), objective(ObjectiveTypes::Secure, {}),
                     objective(ObjectiveTypes::Secure, {}), objective(ObjectiveTypes::Secure, {})});
    ObjectiveHandler* h = tracker(upTo(3, l));
    h->InitObjeiveMech();
    // Progressed() then moves from 2 to 3, the step at which this level announces the freed
    // prisoners.
    h->Progress = 2;
    h->Progressed();
    EXPECT_EQ(h->lastcheckpointtext->text, "Congratulations All prisoners are free Now");
    // 2.9 seconds and then 0.2 more bracket a delay of three seconds, after which the message box
    // opens and Progress goes to 4 without another call.
    seconds(2.9);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(h->Progress, 3);
    seconds(0.2);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(h->Progress, 4);
    seconds(5);
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(ObjectiveTest, LevelScenarios) {
    struct Case {
        int level;
        std::vector<const char*> hidden;
        bool movesOn;
    };
    // `hidden` names the objects that must be gone once Progress goes from 1 to 2, and `movesOn`
    // tells whether the level then goes on to 3 by itself. Level 5 is the plain case with neither.
    for (const Case& c : {Case{11, {"O1"}, true}, Case{12, {"O1"}, true}, Case{13, {"O2", "O3"}, false}, Case{14, {"O1"}, false},
                          Case{5, {}, false}}) {
        // Each case reuses the names O0 to O3, so leftovers of the case before would mislead
        // findObject. The countdown went with the old scene and is made again.
        engine->newScene("Game_Play");
        timer = make("Timer")->addComponent<wildscope::Timer>();
        ws::Time::setTimeScale(1);
        GlobalScripts::CurrLevelIndex = c.level;
        // The four objects belong to objective 0, while the step under test passes objective 1,
        // which has none. Whatever disappears was therefore hidden by the level's own rule and not
        // by ordinary passing.
        Level l = level({objective(ObjectiveTypes::Kill, {standing("O0"), standing("O1"), standing("O2"), standing("O3")}),
                         objective(ObjectiveTypes::Secure, {}), objective(ObjectiveTypes::Secure, {}), objective(ObjectiveTypes::Secure, {}),
                         objective(ObjectiveTypes::Secure, {}), objective(ObjectiveTypes::Secure, {})});
        ObjectiveHandler* h = tracker(upTo(15, l));
        h->InitObjeiveMech();
        h->Progress = 1;
        h->Progressed();
        for (const char* n : {"O0", "O1", "O2", "O3"}) {
            // Wrapped in std::string because comparing two const char pointers would compare
            // addresses, not text.
            bool hidden = std::find_if(c.hidden.begin(), c.hidden.end(), [&](const char* x) { return std::string(x) == n; }) != c.hidden.end();
            EXPECT_EQ(bool(ws::findObject(n)), !hidden) << "level " << c.level << " " << n;
        }
        // Just longer than the three-second delay before a level moves on by itself.
        seconds(3.1);
        EXPECT_EQ(h->Progress, c.movesOn ? 3 : 2) << "level " << c.level;
    }
}

TEST_F(ObjectiveTest, LevelOneCheckpointMessages) {
    GlobalScripts::CurrLevelIndex = 1;
    Level l = level(std::vector<Objective>(6, objective(ObjectiveTypes::Secure, {})));
    ObjectiveHandler* h = tracker(upTo(2, l));
    h->InitObjeiveMech();
    h->Progressed();
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "Current Progress 1"), 1);
    // Skips a step so that the next two calls reach 3 and 4, each with its own message. The spaces
    // at both ends belong to the expected texts.
    h->Progress = 2;
    h->Progressed();
    EXPECT_EQ(h->lastcheckpointtext->text, " Now Shoot Barral to Destroy Tank ");
    h->Progressed();
    EXPECT_EQ(h->lastcheckpointtext->text, " Go to the Final Check Point. ");
}

TEST_F(ObjectiveTest, MessagesBySceneEvents) {
    ObjectiveHandler* h = tracker({level({objective(ObjectiveTypes::Secure, {})})});
    // Called by name with a boxed value, the way a scene event reaches the handler.
    EXPECT_TRUE(ws::invokeByName(*h, "settextontext", ws::Value(std::string("Reach the ridge"))));
    EXPECT_EQ(h->lastcheckpointtext->text, "Reach the ridge");
    seconds(0.2);
    EXPECT_TRUE(box->activeSelf());
    seconds(3);
    EXPECT_FALSE(box->activeSelf());
    // An event that carries no value still finds the method and gives an empty text.
    EXPECT_TRUE(ws::invokeByName(*h, "settextontext", ws::Value()));
    EXPECT_EQ(h->lastcheckpointtext->text, "");
}

TEST_F(ObjectiveTest, PreObjectiveAppliesTheFirstLists) {
    Objective first = objective(ObjectiveTypes::Kill, {});
    first.Use = true;
    first.AsociatedObjectsToDisable = {ws::Ref<ws::SceneObject>(make("Fence"))};
    ObjectiveHandler* h = tracker({level({first})});
    // Out of range for a level with one objective, so PreObjective() has to go back to 0 before it
    // reads the lists.
    h->Progress = 4;
    h->PreObjective();
    EXPECT_EQ(h->Progress, 0);
    EXPECT_FALSE(ws::findObject("Fence"));
}

TEST_F(ObjectiveTest, MissingLevelsAreReportedNotRead) {
    // Only level 0 exists. Beginning, passing and killing must each come back without reading past
    // the list, and the countdown keeps its default of 300 seconds.
    GlobalScripts::CurrLevelIndex = 9;
    ObjectiveHandler* h = tracker({level({objective(ObjectiveTypes::Kill, {})})});
    h->InitObjeiveMech();
    h->Progressed();
    h->EnemyKilled();
    EXPECT_GE(ws::Log::count(ws::LogLevel::Error, "ObjectiveHandler: no objectives for level 9"), 2);
    EXPECT_EQ(timer->time, 300.0f);
}

// Adds player rigs to the fixture. No level is begun here, so the tracker goes without levels,
// fade image and texts.
class RigTest : public ObjectiveTest {
protected:
    ws::SceneObject* rig(const std::string& name) {
        ws::SceneObject* r = make(name);
        // The order of the three children matters, because the test below addresses them by index:
        // 0 is Body, 1 is Hands and 2 is Extra.
        make("Body", r)->addComponent<ws::MeshRenderer>();
        make("Hands", r);
        make("Extra", r);
        r->setActive(false);
        return r;
    }
    ObjectiveHandler* trackerWithRigs() {
        auto* o = make("Objectives", nullptr, false);
        auto* h = o->addComponent<ObjectiveHandler>();
        h->players = rig("Rig0");
        h->players1 = rig("Rig1");
        // The rig is chosen during this activation, so "Selection" has to be in the store before
        // the helper is called.
        o->setActive(true);
        return h;
    }
};

TEST_F(RigTest, SelectionChoosesTheRig) {
    struct Case {
        int selection;
        bool first, second;
    };
    // Selection 2 matches neither rig, so both stay as inactive as rig() made them.
    for (Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        engine->newScene("Game_Play");
        store.setInt("Selection", c.selection);
        ObjectiveHandler* h = trackerWithRigs();
        EXPECT_EQ(h->players->activeSelf(), c.first) << c.selection;
        EXPECT_EQ(h->players1->activeSelf(), c.second) << c.selection;
        // For selection 2 this falls back to the first rig, but the check below keeps it from
        // being used.
        ws::SceneObject& chosen = c.selection == 1 ? *h->players1 : *h->players;
        if (c.selection < 2) {
            // The chosen rig is cut down to its hands: the body's renderer is switched off, Hands
            // stays active and Extra is deactivated.
            EXPECT_FALSE(chosen.child(0)->getComponent<ws::Renderer>()->enabled());
            EXPECT_TRUE(chosen.child(1)->activeSelf());
            EXPECT_FALSE(chosen.child(2)->activeSelf());
        }
        // Each round builds a new scene and tracker, so the shared instance has to follow the
        // newest one.
        EXPECT_EQ(ObjectiveHandler::instance.getOrNull(), h);
        EXPECT_EQ(h->currentLevel, GlobalScripts::CurrLevelIndex);
    }
}

}  // namespace
}  // namespace levelplay_test
