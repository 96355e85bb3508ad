/*
 * Checks that component fields survive the two ways an object comes into being here, by copying a
 * live one and by reading scene JSON, and that a scene file on disk either replaces the active
 * scene or leaves it alone. Linker is the probe: it carries references, a list and plain values,
 * which the tests read back after the copy or load. The data tests hand parsed JSON straight to
 * the engine. The file tests write into the test temp directory, point the engine's content
 * directory there and run frames before looking at the active scene.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"

using namespace wstest;

namespace {

class Linker : public ws::Component {
public:
    ws::Ref<ws::SceneObject> inner;
    ws::Ref<ws::SceneObject> outside;
    ws::Ref<Linker> self;
    std::vector<ws::Ref<ws::SceneObject>> list;
    int number = 0;
    float speed = 1.5f;
    std::string label;
    // The names given here are the keys under "fields" in the scene JSON below, so renaming one
    // breaks the load tests.
    static void reflect(ws::TypeBuilder<Linker>& t) {
        t.field("inner", &Linker::inner).field("outside", &Linker::outside).field("self", &Linker::self)
            .field("list", &Linker::list).field("number", &Linker::number).field("speed", &Linker::speed)
            .field("label", &Linker::label);
    }
};

class CloneTest : public EngineTest {
    void registerTypes(ws::TypeRegistry& t) override { t.add<Linker>("Linker"); }
};

TEST_F(CloneTest, CloneRemapsReferencesIntoTheCopyAndKeepsOutsideOnes) {
    auto* world = engine->createObject("World");
    auto* tmpl = engine->createObject("Deer");
    auto* head = engine->createObject("Head", tmpl);
    auto* hidden = engine->createObject("Hidden", tmpl);
    // Switched off before copying, so the copy shows that the inactive flag travels with a child.
    hidden->setActive(false);
    auto* l = tmpl->addComponent<Linker>();
    l->inner = head;
    l->outside = world;
    l->self = l;
    // Mixes targets inside and outside the template: entries 0 and 2 must point into the copy,
    // entry 1 must still be world.
    l->list = {head, world, hidden};
    l->number = 7;

    auto* copy = ws::instantiate(*tmpl, {1, 2, 3}, ws::Quat::identity());
    auto* cl = copy->getComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(copy->name(), "Deer(Clone)");
    EXPECT_EQ(cl->inner.getOrNull(), copy->find("Head"));
    EXPECT_EQ(cl->outside.getOrNull(), world);
    EXPECT_EQ(cl->self.getOrNull(), cl);
    EXPECT_EQ(cl->list[0].getOrNull(), copy->find("Head"));
    EXPECT_EQ(cl->list[1].getOrNull(), world);
    EXPECT_EQ(cl->list[2].getOrNull(), copy->find("Hidden"));
    EXPECT_FALSE(copy->find("Hidden")->activeSelf());
    EXPECT_EQ(cl->number, 7);
    EXPECT_EQ(copy->transform().position(), (ws::Vec3{1, 2, 3}));
}

TEST_F(CloneTest, SceneFieldsAndReferencesLoadFromData) {
    auto doc = ws::parseJson(R"({"objects": [
        {"name": "Canvas", "children": [{"name": "Panel", "active": false}]},
        {"name": "Ctl", "position": [1, 0, 2], "components": [{"type": "Linker", "fields": {
            "inner": "Canvas/Panel", "outside": "Canvas", "self": "Ctl", "number": 3, "speed": 0.25,
            "label": "a \"b\"", "list": ["Canvas", null]}}]}]})");
    ASSERT_TRUE(doc.ok);
    ASSERT_TRUE(engine->loadSceneFromData("S", doc.data));
    auto* l = engine->findObjectOfType<Linker>();
    ASSERT_NE(l, nullptr);
    // Panel is inactive in the data, yet its path still resolves.
    EXPECT_EQ(l->inner->name(), "Panel");
    EXPECT_EQ(l->outside->name(), "Canvas");
    // The data names the object Ctl, but the field holds a Linker, so the reference must end at
    // the component on that object.
    EXPECT_EQ(l->self.getOrNull(), l);
    EXPECT_EQ(l->number, 3);
    EXPECT_FLOAT_EQ(l->speed, 0.25f);
    EXPECT_EQ(l->label, "a \"b\"");
    ASSERT_EQ(l->list.size(), 2u);
    // A null in the data keeps its place as an empty reference, which is why the size above is 2.
    EXPECT_FALSE(l->list[1]);
    EXPECT_EQ(l->transform().position(), (ws::Vec3{1, 0, 2}));
}

TEST_F(CloneTest, BrokenSceneDataIsReportedWithItsPlaceAndTheRestLoads) {
    auto doc = ws::parseJson(R"({"objects": [
        {"name": "Ctl", "components": [
            {"type": "Linker", "fields": {"number": "seven", "inner": "Nowhere/Else", "speed": 2}},
            {"type": "NoSuchThing"}]}]})");
    // The third argument becomes the prefix of the messages expected below.
    ASSERT_TRUE(engine->loadSceneFromData("S", doc.data, "scenes/S.json"));
    auto* l = engine->findObjectOfType<Linker>();
    ASSERT_NE(l, nullptr);
    // speed stands after two bad fields of the same component and is still set.
    EXPECT_FLOAT_EQ(l->speed, 2.0f);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error,
                             "scenes/S.json: at /objects/0 \"Ctl\"/components/0 \"Linker\"/fields/number: expected a number"),
              1);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error,
                             "scenes/S.json: at /objects/0 \"Ctl\"/components/0 \"Linker\"/fields/inner: no object at path 'Nowhere/Else'"),
              1);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error,
                             "scenes/S.json: at /objects/0 \"Ctl\"/components/1 \"NoSuchThing\": unknown component type 'NoSuchThing'"),
              1);
}

TEST_F(CloneTest, UnparsableSceneFileNamesLineAndColumnAndKeepsTheCurrentScene) {
    std::string dir = ::testing::TempDir() + "/broken_content";
    std::filesystem::create_directories(dir + "/scenes");
    // The doubled comma sits on the third line of this text, hence the ":3:" looked for below.
    std::ofstream(dir + "/scenes/Broken.json") << "{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}\n";
    engine->setContentDir(dir);
    engine->createObject("Keep");
    engine->loadScene("Broken");
    engine->frame();
    EXPECT_EQ(engine->activeScene()->name(), "Test");
    ASSERT_FALSE(ws::Log::lines().empty());
    bool found = false;
    // Comparing find with 0 demands that the message start with the path and line; the column
    // after them is left open.
    for (const auto& l : ws::Log::lines())
        found |= l.level == ws::LogLevel::Error && l.text.find(dir + "/scenes/Broken.json:3:") == 0;
    EXPECT_TRUE(found);
}

TEST_F(CloneTest, AsyncLoadHoldsActivationAtNinetyPercent) {
    std::string dir = ::testing::TempDir() + "/async_content";
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/scenes/Next.json") << R"({"objects": [{"name": "Arrived"}]})";
    engine->setContentDir(dir);
    auto op = engine->loadSceneAsync("Next");
    op->setAllowSceneActivation(false);
    engine->frames(10);
    // 0.9 is the holding point: the operation stays undone and Test stays active until activation
    // is allowed, after which one frame completes the switch.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine->activeScene()->name(), "Test");
    op->setAllowSceneActivation(true);
    engine->frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine->activeScene()->name(), "Next");
    EXPECT_NE(engine->find("Arrived"), nullptr);
}

}  // namespace
