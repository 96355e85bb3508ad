/*
 * Pins when the engine calls a component: the order of callbacks in a frame, what being disabled
 * holds back, when a destroyed object really goes, and how delayed calls and sequences follow game
 * time. Most tests put a Recorder on an object, run whole frames and compare the shared journal;
 * others use small components that create, destroy or fail from inside onFrame. Frames last 1/60 s
 * here, so the waits are checked by counting frames on either side of the due moment.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"

using namespace wstest;
using ::testing::ElementsAre;

namespace {

// Pins the frame order: everything one frame calls, with a physics step in it.
TEST_F(EngineTest, FrameOrderOfOneFrameWithAPhysicsStep) {
    engine->time().fixedDeltaTime = 1.0f / 60;  // one physics step per frame
    engine->createObject("A")->addComponent<Recorder>();
    engine->frame();
    engine->frame();
    // The first row is frame one, the second row frame two: create, enable and start come once and
    // do not repeat.
    EXPECT_THAT(journal(), ElementsAre("A.create", "A.enable", "A.start", "A.physics", "A.frame", "A.late", "A.gui",
                                       "A.physics", "A.frame", "A.late", "A.gui"));
}

TEST_F(EngineTest, DisabledComponentGetsCreateButNotEnableOrStart) {
    auto* o = engine->createObject("A");
    // The object is off while the component is added and disabled, so the component is already
    // disabled when the object first becomes active.
    o->setActive(false);
    auto* r = o->addComponent<Recorder>();
    r->setEnabled(false);
    o->setActive(true);
    engine->frames(2);
    EXPECT_THAT(journal(), ElementsAre("A.create"));
    r->setEnabled(true);
    engine->frame();
    // Entry 0 is still the earlier A.create; enabling adds these two and no second create.
    EXPECT_EQ(journal()[1], "A.enable");
    EXPECT_EQ(journal()[2], "A.start");
}

TEST_F(EngineTest, StartRunsBeforeTheFirstPhysicsStepOfAComponentAddedDuringAFrame) {
    class Spawner : public ws::Component {
    public:
        // Runs after this frame's physics step, so B can meet its first physics step in the second
        // frame at the earliest.
        void onFrame() override {
            if (!done) ws::Engine::current().createObject("B")->addComponent<Recorder>();
            done = true;
        }
        bool done = false;
    };
    types.add<Spawner>("Spawner");
    engine->time().fixedDeltaTime = 1.0f / 60;
    engine->createObject("A")->addComponent<Spawner>();
    engine->frame();
    engine->frame();
    auto start = std::find(journal().begin(), journal().end(), "B.start");
    auto physics = std::find(journal().begin(), journal().end(), "B.physics");
    // find returns end() for an entry that is not there, so B.start has to be present before the
    // order is compared.
    ASSERT_NE(start, journal().end());
    EXPECT_LT(start, physics);
}

TEST_F(EngineTest, RemovalTakesEffectAtTheEndOfTheFrame) {
    class Killer : public ws::Component {
    public:
        ws::Ref<ws::SceneObject> victim;
        bool aliveAfterDestroy = false;
        void onFrame() override {
            // Once the victim is gone the reference reads as empty, and later frames do nothing.
            if (!victim) return;
            ws::destroy(victim.getOrNull());
            // Read straight after the destroy call, in the same callback, to catch a removal that
            // happens too early.
            aliveAfterDestroy = bool(victim);
        }
    };
    types.add<Killer>("Killer");
    auto* victim = engine->createObject("V");
    victim->addComponent<Recorder>();
    auto* k = engine->createObject("K")->addComponent<Killer>();
    k->victim = victim;
    engine->frame();
    EXPECT_TRUE(k->aliveAfterDestroy);  // still there during the frame
    EXPECT_FALSE(k->victim);            // gone after it
    EXPECT_EQ(journal().back(), "V.destroy");
    // Destroying an enabled component disables it first, and exactly once.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "V.disable"), 1);
}

TEST_F(EngineTest, DelayedRemovalCountsScaledTime) {
    auto* o = engine->createObject("V");
    ws::Ref<ws::SceneObject> ref(o);
    ws::destroy(o, 0.5f);
    // Half a second is 30 frames: after 20 (0.33 s) the object must still be there, after 35 (0.58
    // s) it must be gone.
    engine->frames(20);
    EXPECT_TRUE(ref);
    engine->frames(15);
    EXPECT_FALSE(ref);
}

class Waiter : public ws::Component {
public:
    int fired = 0, waited = 0;
    void Fire() { ++fired; }
    ws::Sequence Wait() {
        co_await ws::waitSeconds(1.0);
        ++waited;
    }
    // invokeLater and startSequence look these up by name, so the strings in the tests must match.
    static void reflect(ws::TypeBuilder<Waiter>& t) { t.method("Fire", &Waiter::Fire).method("Wait", &Waiter::Wait); }
};

class WaitTest : public EngineTest {
    void registerTypes(ws::TypeRegistry& t) override { t.add<Waiter>("Waiter"); }
};

TEST_F(WaitTest, DelayedCallsAndScaledWaitsStopAtTimeScaleZero) {
    auto* w = engine->createObject("W")->addComponent<Waiter>();
    engine->frame();
    w->invokeLater("Fire", 1.0f);
    w->startSequence("Wait");
    ws::Time::setTimeScale(0);
    // 200 frames would be over three seconds at normal speed, well past both one-second delays,
    // but at scale zero none of it counts.
    engine->frames(200);
    EXPECT_EQ(w->fired, 0);
    EXPECT_EQ(w->waited, 0);
    ws::Time::setTimeScale(1);
    // 59 frames make 0.983 s, just short of the delay; the three after them reach 1.033 s. The
    // slack keeps rounding from deciding the result.
    engine->frames(59);
    EXPECT_EQ(w->fired, 0);
    engine->frames(3);
    EXPECT_EQ(w->fired, 1);
    EXPECT_EQ(w->waited, 1);
}

TEST_F(WaitTest, SequenceStopsWithItsObject) {
    auto* o = engine->createObject("W");
    auto* w = o->addComponent<Waiter>();
    engine->frame();
    w->startSequence("Wait");
    // Switching the object off ends the sequence for good. Both stretches of 120 frames are longer
    // than the one-second wait, so a paused or surviving sequence would have raised waited.
    o->setActive(false);
    engine->frames(120);
    o->setActive(true);
    engine->frames(120);
    EXPECT_EQ(w->waited, 0);
    w->startSequence("Wait");
    // A count of 1 shows that the first sequence is no longer held beside the new one.
    EXPECT_EQ(engine->runningSequences(), 1);
    ws::destroy(o);
    engine->frame();
    EXPECT_EQ(engine->runningSequences(), 0);
}

TEST_F(WaitTest, DelayedCallIsDroppedWithItsComponent) {
    auto* o = engine->createObject("W");
    auto* w = o->addComponent<Waiter>();
    w->invokeLater("Fire", 0.1f);
    ws::destroy(o);
    // The call is due after 6 frames, but the object goes at the end of the first, so it comes due
    // with its component already gone.
    engine->frames(30);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "delayed call: no method 'Fire' on Waiter"), 0);
}

TEST_F(EngineTest, MissingReferenceIsLoggedAndTheNextCallbackRuns) {
    class Broken : public ws::Component {
    public:
        ws::Ref<ws::SceneObject> panel;
        // panel is left unset; using it through the arrow raises the error, which must end this
        // callback and not the frame.
        void onFrame() override { panel->setActive(true); }
    };
    types.add<Broken>("Broken");
    engine->createObject("Bad")->addComponent<Broken>();
    engine->createObject("Good")->addComponent<Recorder>();
    engine->frame();
    EXPECT_NE(std::find(journal().begin(), journal().end(), "Good.frame"), journal().end());
    ASSERT_FALSE(ws::Log::lines().empty());
    // SetUp cleared the log, so the first line comes from this test.
    const auto& first = ws::Log::lines().front();
    EXPECT_EQ(first.level, ws::LogLevel::Error);
    EXPECT_THAT(first.text, ::testing::StartsWith("MissingReferenceError in Broken.onFrame on 'Bad'"));
}

TEST_F(EngineTest, ExecutionOrderDecidesCreateOrderAtSceneLoad) {
    class Early : public Recorder {
    public:
        static void reflect(ws::TypeBuilder<Early>& t) { t.order(-100); }
    };
    types.add<Early, Recorder>("Early");
    // The object with the Early component is listed second, so file order alone would create Late
    // first.
    auto doc = ws::parseJson(R"({"objects": [
        {"name": "Late", "components": [{"type": "Recorder"}]},
        {"name": "First", "components": [{"type": "Early"}]}]})");
    ASSERT_TRUE(engine->loadSceneFromData("S", doc.data));
    // Create and enable come as a pair for one component before the next one's turn; start is
    // absent because no frame has run.
    EXPECT_THAT(journal(), ElementsAre("First.create", "First.enable", "Late.create", "Late.enable"));
}

TEST_F(EngineTest, ComponentsCreatedThisFrameAreFoundByType) {
    class Maker : public ws::Component {
    public:
        bool found = false;
        void onFrame() override {
            if (found) return;
            ws::Engine::current().createObject("New")->addComponent<Recorder>();
            // Searches within the same callback that added the component, before the frame has
            // ended.
            found = ws::findObjectOfType<Recorder>() != nullptr;
        }
    };
    types.add<Maker>("Maker");
    auto* m = engine->createObject("M")->addComponent<Maker>();
    engine->frame();
    EXPECT_TRUE(m->found);
}

TEST_F(EngineTest, MessagesGoUpTheHierarchyAndUnansweredOnesAreDropped) {
    auto* parent = engine->createObject("P");
    parent->addComponent<Recorder>();
    auto* child = engine->createObject("C", parent);
    engine->frame();
    journal().clear();
    // C has no components, so the message has to climb to P to be answered.
    child->sendMessageUpwards("Ping");
    child->sendMessage("Nobody");
    EXPECT_THAT(journal(), ElementsAre("P.ping"));
}

}  // namespace
