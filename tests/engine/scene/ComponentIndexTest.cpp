// Finds by type answer from the engine's type lists and the frame loop calls only the components
// whose type writes a callback; both must agree with what a walk over the scene would give.
#include <gmock/gmock.h>

#include "EngineFixture.h"

namespace wstest {
namespace {

using ::testing::ElementsAre;

class Animal : public ws::Component {};
class Deer : public Animal {};
// Registered with Component as its base, though the class derives from Animal: a find by Animal
// follows the C++ inheritance, as a cast does.
class Boar : public Animal {};
class LateOnly : public ws::Component {
public:
    void onLateFrame() override { journal().push_back(objectName() + ".late"); }
};
class LateOnlyChild : public LateOnly {};  // inherits the override
class QuietGui : public ws::Component {
    void onDrawGui() override { journal().push_back(objectName() + ".gui"); }  // private override
};

class ComponentIndexTest : public EngineTest {
    void registerTypes(ws::TypeRegistry& t) override {
        t.add<Animal>("Animal");
        t.add<Deer, Animal>("Deer");
        t.add<Boar>("Boar");
        t.add<LateOnly>("LateOnly");
        t.add<LateOnlyChild, LateOnly>("LateOnlyChild");
        t.add<QuietGui>("QuietGui");
    }

protected:
    /// What the finds answered before the lists: a depth-first walk with a cast.
    template <class T>
    std::vector<T*> walk(bool includeInactive) {
        std::vector<T*> out;
        engine->forEachObject([&](ws::SceneObject& o) {
            for (T* t : o.getComponents<T>())
                if (includeInactive || t->isActiveAndEnabled()) out.push_back(t);
        });
        return out;
    }
};

TEST_F(ComponentIndexTest, IncludingInactiveFindsGoInHierarchyOrder) {
    auto* a = engine->createObject("A");
    auto* b = engine->createObject("B");
    auto* hidden = engine->createObject("Hidden", b);
    hidden->setActive(false);
    auto* never = hidden->addComponent<Deer>();  // never created: its object was never active
    auto* onB = b->addComponent<Boar>();
    auto* late = engine->createObject("LateChild", a);  // added after B, sits before it
    auto* onLate = late->addComponent<Animal>();
    auto* onA = a->addComponent<Deer>();
    auto* off = a->addComponent<Deer>();
    off->setEnabled(false);
    auto* keep = engine->createObject("Keep");
    auto* kept = keep->addComponent<Deer>();
    engine->dontDestroyOnLoad(*keep);
    auto* moved = engine->createObject("Moved");
    auto* onMoved = moved->addComponent<Animal>();
    moved->setParent(a);  // now under A, after LateChild
    auto* gone = engine->createObject("Gone")->addComponent<Deer>();
    engine->destroy(&gone->object());
    ws::CloneMap map;
    auto detached = ws::cloneDetached(*a, map);  // outside any scene: never found
    engine->frame();

    auto all = engine->findObjectsOfType<Animal>(true);
    EXPECT_THAT(all, ElementsAre(onA, off, onLate, onMoved, onB, never, kept));
    EXPECT_EQ(all, walk<Animal>(true));
    EXPECT_EQ(engine->findObjectOfType<Animal>(true), onA);
    EXPECT_THAT(engine->findObjectsOfType<Deer>(true), ElementsAre(onA, off, never, kept));
    // Without inactive ones: execution order, here the order of creation.
    EXPECT_THAT(engine->findObjectsOfType<Animal>(), ElementsAre(onB, onLate, onA, kept, onMoved));
}

TEST_F(ComponentIndexTest, ActiveFindsGoInExecutionOrderAndSeeNewComponentsAtOnce) {
    class EarlyDeer : public Deer {
    public:
        static void reflect(ws::TypeBuilder<EarlyDeer>& t) { t.order(-5); }
    };
    types.add<EarlyDeer, Deer>("EarlyDeer");  // registered after the engine was made
    auto* first = engine->createObject("First")->addComponent<Deer>();
    auto* early = engine->createObject("Early")->addComponent<EarlyDeer>();
    auto* boar = engine->createObject("Boar")->addComponent<Boar>();
    engine->frame();
    EXPECT_THAT(engine->findObjectsOfType<Animal>(), ElementsAre(early, first, boar));
    EXPECT_EQ(engine->findObjectOfType<Deer>(), early);
    EXPECT_EQ(engine->findObjectOfType<Animal>([](Animal* a) { return a->objectName() != "Early"; }), first);
    EXPECT_EQ(engine->findObjectOfType<Animal>(true), first);  // a flag, not a predicate

    // Created this frame: found after the listed ones until the next boundary merges them.
    auto* fresh = engine->createObject("Fresh")->addComponent<EarlyDeer>();
    EXPECT_THAT(engine->findObjectsOfType<Deer>(), ElementsAre(early, first, fresh));
    engine->frame();
    EXPECT_THAT(engine->findObjectsOfType<Deer>(), ElementsAre(early, fresh, first));

    early->setEnabled(false);
    first->object().setActive(false);
    EXPECT_THAT(engine->findObjectsOfType<Deer>(), ElementsAre(fresh));
    engine->destroy(&fresh->object());
    engine->frame();
    EXPECT_EQ(engine->findObjectOfType<Deer>(), nullptr);
    EXPECT_THAT(engine->findObjectsOfType<Deer>(true), ElementsAre(first, early));  // hierarchy order
}

TEST_F(ComponentIndexTest, OnlyTypesThatWriteACallbackAreCalledForIt) {
    engine->createObject("R")->addComponent<Recorder>();
    engine->createObject("L")->addComponent<LateOnly>();
    engine->createObject("C")->addComponent<LateOnlyChild>();
    engine->createObject("G")->addComponent<QuietGui>();
    engine->createObject("Idle")->addComponent<Animal>();
    engine->frame();
    journal().clear();
    engine->frame();
    EXPECT_THAT(journal(), ElementsAre("R.physics", "R.frame", "R.late", "L.late", "C.late", "R.gui", "G.gui"));
    EXPECT_TRUE(types.get<LateOnly>()->overrides(ws::FrameCallback::LateFrame));
    EXPECT_FALSE(types.get<LateOnly>()->overrides(ws::FrameCallback::Frame));
    EXPECT_TRUE(types.get<QuietGui>()->overrides(ws::FrameCallback::DrawGui));
    EXPECT_FALSE(types.get<Animal>()->overrides(ws::FrameCallback::PhysicsStep));
}

}  // namespace
}  // namespace wstest
