// The wanderer on its own legs: it falls onto the terrain and stays on it while it runs about,
// with its hit zones riding inside its capsule.
#include "engine/backends/BulletPhysics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/terrain/Terrain.h"
#include "game/animals/Enemy.h"
#include "tests/game/animals/AnimalsFixture.h"

namespace animals_test {
namespace {

class WandererTest : public AnimalsTest {
protected:
    void SetUp() override {
        AnimalsTest::SetUp();
        // PhysicsModule joins the engine once the base SetUp has run and before a test body loads
        // its scene, so the colliders and the controller in the JSON come up with physics present.
        engine->addModule(std::make_unique<ws::PhysicsModule>(ws::createBulletPhysics()));
    }
};

TEST_F(WandererTest, AWandererLandsAndRunsOnTheTerrain) {
    // The terrain's corner sits at -32, so its 64 units reach 32 on x and z, and both the fox at 0
    // and its target at x = 20 lie over it. The fox starts at y = 12, above the terrain's height
    // of 6, so it has to fall first. The controller's centre of 0.36 is half its height of 0.72,
    // which puts the object's origin at its feet.
    ASSERT_TRUE(loadJson("Wander", R"({ "objects": [
      { "name": "Terrain", "layer": 10, "position": [-32, 0, -32], "components": [
          { "type": "Terrain", "fields": { "seed": 4, "resolution": 65, "size": [64, 6, 64], "featureSize": 40,
                                           "playAreaRadius": 0 } },
          { "type": "TerrainCollider" } ] },
      { "name": "Fox", "layer": 26, "position": [0, 12, 0], "components": [
          { "type": "CharacterController", "fields": { "radius": 0.3, "height": 0.72, "center": [0, 0.36, 0] } },
          { "type": "Enemy", "fields": { "timethink": 400, "state": 0, "targetPosition": [20, 0, 0] } } ],
        "children": [
          { "name": "HitBody", "layer": 11, "position": [0, 0.4, 0], "components": [
              { "type": "CapsuleCollider", "fields": { "radius": 0.2, "height": 0.6, "direction": 2 } } ] } ] }
    ] })"));
    ws::SceneObject* fox = engine->find("Fox");
    ws::Terrain* terrain = ws::Terrain::find();
    ASSERT_TRUE(fox && terrain);
    auto* enemy = fox->getComponent<wildscope::Enemy>();
    const ws::Vec3 start = fox->transform().position();
    for (int i = 0; i < 240; ++i) {
        engine->frames(1);
        const ws::Vec3 p = fox->transform().position();
        // Checked after every frame, since a look at the end alone would miss a dip below the
        // ground on the way. The slack is 0.2 units.
        ASSERT_GT(p.y, terrain->worldHeight(p) - 0.2f) << "through the ground at frame " << i;
    }
    EXPECT_TRUE(enemy->isGrounded);
    EXPECT_GT(flat(fox->transform().position(), start), 5.0f) << "it runs to its target";
}

}  // namespace
}  // namespace animals_test
