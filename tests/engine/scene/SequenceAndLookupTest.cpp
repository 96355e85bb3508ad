/*
 * Covers coroutine sequences and the ways of finding objects. Stepper notes the frame in which
 * each wait resumes, so one expected list pins the timing of them all, and Thrower shows that an
 * error ends just its own sequence. The lookup tests build a small hierarchy and query it by type,
 * name, path and tag, then compare the tag lookup with a plain walk under random edits. The last
 * test loads prefab files written to a temp directory and checks which values come from the prefab
 * and which from the scene.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "EngineFixture.h"

using namespace wstest;

namespace {

// Records the frame (and phase) in which each wait of a sequence resumed.
class Stepper : public ws::Component {
public:
    std::vector<std::string> marks;
    void mark(const std::string& what) {
        auto& t = ws::Time::state();
        // Gives entries such as "next@2"; a "p" is added when the sequence resumes while the
        // physics flag is set.
        marks.push_back(what + "@" + std::to_string(t.frameCount) + (t.inPhysicsStep ? "p" : ""));
    }

    ws::Sequence Inner() {
        co_await ws::nextFrame();
        mark("inner");
    }
    ws::Sequence Run() {
        mark("start");
        co_await ws::nextFrame();
        mark("next");
        co_await ws::endOfFrame();
        mark("end");
        co_await ws::nextPhysicsStep();
        mark("physics");
        // Awaiting another sequence runs it to its end first; the caller then goes on in the same
        // frame, without a frame of its own in between.
        co_await Inner();
        mark("after-inner");
        co_await ws::waitRealSeconds(0.5);
        mark("real");
    }
    // Run is started by name and so must be registered; Inner is called directly and need not be.
    static void reflect(ws::TypeBuilder<Stepper>& t) { t.method("Run", &Stepper::Run); }
};

class SequenceTest : public EngineTest {
    void registerTypes(ws::TypeRegistry& t) override { t.add<Stepper>("Stepper"); }
};

TEST_F(SequenceTest, EachWaitResumesAtItsMoment) {
    // With one physics step per frame, the wait for it falls in a predictable frame.
    engine->time().fixedDeltaTime = 1.0f / 60;
    auto* s = engine->createObject("S")->addComponent<Stepper>();
    engine->frame();          // frame 1
    s->startSequence("Run");  // runs to its first wait at once
    engine->frames(2);        // 2: next, then end of frame 2; 3: the physics step, inner starts
    engine->frames(1);        // 4: inner resumes, the caller goes on at once
    // "physics@3" has no "p": the sequence resumes in that frame but while the physics flag is not
    // set.
    EXPECT_THAT(s->marks, ::testing::ElementsAre("start@1", "next@2", "end@2", "physics@3", "inner@4", "after-inner@4"));
    // Real seconds pass with the game frozen: half a second from frame 4 is frame 34.
    ws::Time::setTimeScale(0);
    // Reaches frame 33, 29 frames after the wait began in frame 4; half a second needs 30, so no
    // new mark may appear yet.
    engine->frames(29);
    EXPECT_EQ(s->marks.size(), 6u);
    engine->frames(1);
    EXPECT_EQ(s->marks.back(), "real@34");
}

TEST_F(SequenceTest, AnExceptionInASequenceIsLoggedAndEndsOnlyThatSequence) {
    class Thrower : public ws::Component {
    public:
        ws::Ref<ws::SceneObject> missing;
        ws::Sequence Boom() {
            co_await ws::nextFrame();
            missing->setActive(true);
        }
    };
    types.add<Thrower>("Thrower");
    auto* t = engine->createObject("T")->addComponent<Thrower>();
    engine->createObject("R")->addComponent<Recorder>();
    engine->frame();
    // Passes the sequence object itself rather than a name, so Thrower needs no reflect.
    t->startSequence(t->Boom());
    engine->frames(2);
    EXPECT_EQ(engine->runningSequences(), 0);
    // One frame before the start and two after it: Recorder missed none, though the sequence
    // failed in between.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "R.frame"), 3);
    ASSERT_FALSE(ws::Log::lines().empty());
    EXPECT_THAT(ws::Log::lines().back().text, ::testing::StartsWith("MissingReferenceError in Thrower.sequence"));
}

class Base : public ws::Component {};
class Derived : public Base {};

class LookupTest : public EngineTest {
    void registerTypes(ws::TypeRegistry& t) override {
        t.add<Base>("Base");
        t.add<Derived, Base>("Derived");
    }
};

TEST_F(LookupTest, ByTypeParentsChildrenTagAndName) {
    auto* root = engine->createObject("Root");
    auto* mid = engine->createObject("Mid", root);
    auto* leaf = engine->createObject("Leaf", mid);
    auto* hidden = engine->createObject("Hidden", mid);
    hidden->setActive(false);
    auto* d = leaf->addComponent<Derived>();
    auto* h = hidden->addComponent<Derived>();
    root->setTag("Player");
    engine->frame();

    EXPECT_EQ(leaf->getComponent<Base>(), d);  // a base type finds its subclasses
    EXPECT_EQ(leaf->getComponentInParent<Base>(), d);
    // leaf and hidden both carry a Derived; without the flag the inactive one is left out, so this
    // finds d and the counts differ by one.
    EXPECT_EQ(root->getComponentInChildren<Derived>(), d);
    EXPECT_EQ(root->getComponentsInChildren<Base>().size(), 1u);
    EXPECT_EQ(root->getComponentsInChildren<Base>(true).size(), 2u);
    EXPECT_EQ(ws::findObjectOfType<Base>(), d);
    EXPECT_EQ(ws::findObjectsOfType<Base>().size(), 1u);
    EXPECT_EQ(ws::findObjectsOfType<Base>(true).size(), 2u);
    EXPECT_EQ(engine->findObjectOfType<Base>(true), d);
    EXPECT_EQ(ws::findWithTag("Player"), root);
    EXPECT_EQ(ws::findObject("Leaf"), leaf);
    EXPECT_EQ(ws::findObject("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(ws::findObject("Hidden"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(engine->find("Hidden", true), hidden);
    // Searching from an object takes a path below it and, unlike the search by name above, also
    // returns inactive objects.
    EXPECT_EQ(root->find("Mid/Hidden"), hidden);
    (void)h;
}

// The tag index must give what a walk of the scenes gives, in the same order, whatever objects
// are tagged, re-tagged, moved, switched off, cloned, kept across loads or destroyed meanwhile.
TEST_F(LookupTest, ByTagAgreesWithAWalkOfTheScenesUnderRandomChanges) {
    std::mt19937 rng(5);
    // Returns 0 to n-1, so n must not be zero.
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    const char* tags[] = {"Enemy", "Player", "Untagged", "Prey"};
    // Held by Ref: an object destroyed in a frame is freed at its end.
    std::vector<ws::Ref<ws::SceneObject>> objects;
    // The reference answer: active objects with the tag, in the order the engine visits them.
    auto walk = [&](std::string_view tag) {
        std::vector<ws::SceneObject*> out;
        engine->forEachObject([&](ws::SceneObject& o) {
            if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
        });
        return out;
    };
    for (int step = 0; step < 600; ++step) {
        // Drops references already emptied as well as objects destroyed but not yet freed, for
        // which alive() is false.
        std::erase_if(objects, [](const ws::Ref<ws::SceneObject>& o) { return !o || !o->alive(); });
        ws::SceneObject* o = objects.empty() ? nullptr : objects[pick(objects.size())].getOrNull();
        // With fewer than four objects the step creates one; the other cases can therefore rely on
        // o being set.
        switch (objects.size() < 4 ? 0 : pick(8)) {
            case 0: objects.push_back(engine->createObject("O", pick(2) && o ? o : nullptr)); break;
            case 1: case 2: o->setTag(tags[pick(4)]); break;
            case 3: o->setActive(!o->activeSelf()); break;
            case 4: {
                ws::SceneObject* p = objects[pick(objects.size())].getOrNull();
                // An object cannot go under itself or its own descendant, so such a pick makes it
                // a root instead.
                o->setParent(p == o || p->isChildOf(*o) ? nullptr : p, false);
                break;
            }
            case 5: engine->destroy(o); break;
            case 6:
                // Just the top of the copy joins the list; its children are not picked for edits
                // but still count in both answers.
                if (ws::SceneObject* c = ws::instantiate(*o)) objects.push_back(c);
                break;
            default:
                // About one time in four a root is kept across loads; otherwise a frame runs,
                // which frees what was destroyed.
                if (!o->parent() && pick(4) == 0) engine->dontDestroyOnLoad(*o);
                else engine->frame();
                break;
        }
        // Compares after each step, also between frames, so the index must be right at once and in
        // the same order.
        for (const char* t : tags) ASSERT_EQ(engine->findObjectsWithTag(t), walk(t)) << t << " at step " << step;
    }
}

TEST_F(LookupTest, PrefabInstancesTakeTheirOverrides) {
    namespace fs = std::filesystem;
    std::string dir = ::testing::TempDir() + "/prefab_content";
    fs::create_directories(dir + "/prefabs/ui");
    std::ofstream(dir + "/prefabs/ui/Button.json") << R"({"root": {"name": "Button", "tag": "UI",
        "children": [{"name": "Label", "active": false}]}})";
    engine->setContentDir(dir);
    auto doc = ws::parseJson(R"({"objects": [
        {"prefab": "ui/Button", "name": "Playbtn", "position": [1, 2, 3],
         "children": [{"name": "Extra"}]},
        {"prefab": "ui/Button", "name": "ExitBtn", "active": false}]})");
    ASSERT_TRUE(engine->loadSceneFromData("S", doc.data));
    ws::SceneObject* play = engine->find("Playbtn", true);
    ASSERT_NE(play, nullptr);
    // The scene gives no tag, so the prefab's own value stands, while name and position are
    // replaced.
    EXPECT_EQ(play->tag(), "UI");
    EXPECT_EQ(play->transform().position(), (ws::Vec3{1, 2, 3}));
    EXPECT_NE(play->find("Label"), nullptr);
    EXPECT_FALSE(play->find("Label")->activeSelf());
    // Children listed in the scene are added beside the prefab's; Label is still there.
    EXPECT_NE(play->find("Extra"), nullptr);
    // The search needs the flag because the scene's "active": false switched this instance off.
    EXPECT_FALSE(engine->find("ExitBtn", true)->activeSelf());
    // A missing prefab is an error naming it; the rest of the scene loads.
    auto bad = ws::parseJson(R"({"objects": [{"prefab": "nope"}, {"name": "Still"}]})");
    ASSERT_TRUE(engine->loadSceneFromData("T", bad.data, "scenes/T.json"));
    EXPECT_NE(engine->find("Still"), nullptr);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "scenes/T.json: at /objects/0 \"nope\": missing prefab 'nope'"), 1);
}

}  // namespace
