#include "engine/core/Log.h"
#include "game/animals/CheckAIWorking.h"
#include "tests/game/animals/AnimalsFixture.h"

namespace animals_test {
namespace {

using wildscope::CheckAIWorking;
using wildscope::Tarvel_Animal_AI;

int forcedDestroys() {
    int n = 0;
    for (const auto& l : ws::Log::lines()) n += l.text == "Destroy ForceFully";
    return n;
}

TEST_F(AnimalsTest, AnAnimalIsRemovedOnceNoAiIsLeftOnIt) {
    // Without an AI from the start: gone after its first frame.
    ws::SceneObject* plain = make("Plain");
    plain->addComponent<CheckAIWorking>();
    ws::Ref<ws::SceneObject> plainRef(plain);
    engine->frames(2);
    EXPECT_FALSE(plainRef);
    EXPECT_EQ(forcedDestroys(), 1);

    // With two AIs: losing the first leaves the second to find; losing that one too removes it.
    Tarvel_Animal_AI* first = animal("Deer", {0, 0, 0});
    ws::SceneObject* deer = &first->object();
    deer->setActive(false);
    auto* second = deer->addComponent<Tarvel_Animal_AI>();
    deer->addComponent<CheckAIWorking>();
    deer->setActive(true);
    ws::Ref<ws::SceneObject> deerRef(deer);
    engine->frames(5);
    ASSERT_TRUE(deerRef);

    ws::destroy(first);
    engine->frames(5);
    EXPECT_TRUE(deerRef) << "the second AI keeps it";
    EXPECT_EQ(forcedDestroys(), 1);

    ws::destroy(second);
    engine->frames(2);
    EXPECT_FALSE(deerRef);
    EXPECT_EQ(forcedDestroys(), 2);
}

}  // namespace
}  // namespace animals_test
