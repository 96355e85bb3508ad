// The player's close blow: a click on an animal's body box within reach lands after the delay,
// although the body sits on the layer that bullets and other rays skip.
#include "engine/backends/BulletPhysics.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "game/animals/PlayerWeapon.h"
#include "tests/game/animals/AnimalsFixture.h"

namespace animals_test {
namespace {

class PlayerWeaponTest : public AnimalsTest {
protected:
    void SetUp() override {
        AnimalsTest::SetUp();
        engine->addModule(std::make_unique<ws::PhysicsModule>(ws::createBulletPhysics()));
        ws::Time::setFixedDeltaTime(0.02f);
        // The player at the origin looking along +z, the pointer at the screen centre.
        ws::SceneObject* p = make("Player");
        p->setTag("Player");
        p->addComponent<ws::CapsuleCollider>();  // the click starts inside the player's own body
        ws::SceneObject* eye = make("Eye", p);
        eye->setTag("MainCamera");
        eye->transform().setLocalPosition({0, 0.2f, 0});
        eye->addComponent<ws::Camera>();
        weapon = p->addComponent<wildscope::PlayerWeapon>();
        ws::Input::state().setMousePosition(ws::renderTargetSize() * 0.5f);
    }
    void TearDown() override {
        ws::Input::state().setMouseButton(0, false);
        AnimalsTest::TearDown();
    }
    wildscope::PlayerWeapon* weapon = nullptr;
};

TEST_F(PlayerWeaponTest, ABlowLandsOnABodyBoxInReachAfterTheDelay) {
    struct Case {
        const char* what;
        float distance;
        bool box;
        float damage;
    };
    const Case cases[] = {
        {"a body box in reach", 3, true, 5},
        {"a body box out of reach", 6, true, 0},
        {"a capsule body in reach", 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built as the scene builds an animal: the body first, then its awareness volume.
        ws::SceneObject* deer = make("Deer", nullptr, false);
        deer->setTag("Huntable");
        deer->setLayer(ws::kIgnoreRaycastLayer);
        deer->transform().setPosition({0, 0, c.distance});
        deer->addComponent<ws::NavMeshAgent>();
        if (c.box) deer->addComponent<ws::BoxCollider>();
        else deer->addComponent<ws::CapsuleCollider>();
        deer->addComponent<ws::SphereCollider>();  // the AI makes it its awareness volume, around the player
        auto* ai = deer->addComponent<wildscope::Tarvel_Animal_AI>();
        ai->autoGenerateAlpha = false;
        ai->isAlphaOrNot = 2;
        ai->deadObject = body;
        ai->startingHealth = 50;
        deer->setActive(true);
        engine->frames(2);
        const float before = ai->currentHealth;
        weapon->attackTimer = weapon->attackTime;
        ws::Input::state().setMouseButton(0, true);
        seconds(0.5);
        EXPECT_EQ(ai->currentHealth, before) << "landed before the delay";
        seconds(0.4);
        ws::Input::state().setMouseButton(0, false);
        EXPECT_FLOAT_EQ(before - ai->currentHealth, c.damage);
        engine->destroy(deer);
        engine->frames(2);
    }
}

}  // namespace
}  // namespace animals_test
