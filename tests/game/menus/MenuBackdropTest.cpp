// The hunting ground behind the shipped main menu: the flyover never dips into a hill on its whole
// circle, keeps moving while the game is paused, and the ground stays out of the navigation bake.
#include "game/menus/MenuFlyover.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/terrain/Terrain.h"
#include "tests/game/menus/MenuFixture.h"

namespace wstest {
namespace {

class MenuBackdropTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine->setContentDir(std::string(WS_SOURCE_DIR) + "/content");
        ASSERT_TRUE(engine->loadSceneNow("MainMenu"));
        engine->frames(1);
        auto flyovers = ws::findObjectsOfType<wildscope::MenuFlyover>();
        auto terrains = ws::findObjectsOfType<ws::Terrain>();
        ASSERT_EQ(flyovers.size(), 1u);
        ASSERT_EQ(terrains.size(), 1u);
        flyover = flyovers[0];
        terrain = terrains[0];
    }
    wildscope::MenuFlyover* flyover = nullptr;
    ws::Terrain* terrain = nullptr;
};

TEST_F(MenuBackdropTest, TheFlyoverClearsTheGroundAllRoundAndLooksAtTheMiddle) {
    EXPECT_EQ(flyover->objectName(), "cam1");
    EXPECT_FALSE(terrain->walkable);
    for (int deg = 0; deg < 360; deg += 3) {
        const ws::Vec3 p = flyover->positionAt(float(deg));
        ASSERT_TRUE(terrain->contains(p)) << deg;
        EXPECT_GT(p.y - terrain->worldHeight(p), 8.0f) << "at " << deg << " degrees";
    }
    const ws::Transform& t = flyover->transform();
    EXPECT_GT(ws::dot(t.forward(), (flyover->Centre - t.position()).normalized()), 0.999f);
}

TEST_F(MenuBackdropTest, TheCameraDriftsOnRealTimeEvenWhenPaused) {
    const ws::Vec3 before = flyover->transform().position();
    ws::Time::setTimeScale(0);
    engine->frames(120);
    const ws::Vec3 after = flyover->transform().position();
    EXPECT_GT(ws::distance(before, after), 1.0f);
    EXPECT_NEAR(ws::distance(after, flyover->positionAt(flyover->Angle)), 0, 1e-3f);
    ws::Time::setTimeScale(1);
}

}  // namespace
}  // namespace wstest
