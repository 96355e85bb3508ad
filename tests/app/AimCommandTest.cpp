// The play script's aim command: the screen centre's ray of the rig's camera ends up through the
// centre of the named object's collider, from a turned rig with the camera off its pivot.
#include <sstream>

#include "app/PlayScript.h"
#include "engine/backends/BulletPhysics.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/weapon/FPSController.h"
#include "support/GameWorld.h"

namespace {

class AimCommandTest : public wstest::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        engine->addModule(std::make_unique<ws::PhysicsModule>(ws::createBulletPhysics()));
        engine->newScene("Aim");
        ws::SceneObject* rig = engine->createObject("Rig");
        rig->transform().setPosition({3, 1, -4});
        rig->transform().setEulerAngles({0, 40, 0});
        ws::SceneObject* head = engine->createObject("Head", rig);
        head->transform().setLocalPosition({0, 1.4f, 0});
        ws::SceneObject* cam = engine->createObject("Cam", head);
        cam->transform().setLocalPosition({0, 0.3f, 0});
        camera = cam->addComponent<ws::Camera>();
        look = head->addComponent<wildscope::FPSController>();
        look->FPSCamera = camera;
        engine->frame();
    }
    /// Distance of `point` from the camera's centre ray.
    float missBy(ws::Vec3 point) const {
        const ws::Vec3 o = camera->transform().position(), d = camera->transform().forward();
        const ws::Vec3 v = point - o;
        return (v - d * ws::dot(v, d)).length();
    }

    ws::Camera* camera = nullptr;
    wildscope::FPSController* look = nullptr;
};

TEST_F(AimCommandTest, TheCentreRayMeetsTheColliderCentre) {
    struct Case {
        ws::Vec3 at;
    };
    const Case cases[] = {{{20, 2, 30}}, {{-15, 12, 5}}, {{4, -3, -30}}, {{3.5f, 2.2f, -1}}};
    for (const Case& c : cases) {
        ws::SceneObject* target = engine->createObject("Target");
        target->transform().setPosition(c.at);
        target->addComponent<ws::SphereCollider>()->radius = 0.5f;
        engine->frame();
        std::ostringstream out;
        wildscope::PlayScript script(*engine, out);
        ASSERT_EQ(script.run("aim Target", "aim"), 0) << out.str();
        EXPECT_LT(missBy(c.at), 0.01f) << c.at.x << " " << c.at.y << " " << c.at.z;
        // The look's targets moved too, so the view stays there.
        EXPECT_EQ(look->rotationX, look->rotationXtemp);
        EXPECT_EQ(look->rotationY, look->rotationYtemp);
        engine->frames(3);
        EXPECT_LT(missBy(c.at), 0.05f);
        engine->destroy(target);
        engine->frame();
    }
}

// An animal nobody has seen yet has its own collider switched off, which has no place in the
// physics world: the aim goes to a collider below it that is on, not to the world's origin.
TEST_F(AimCommandTest, ASwitchedOffColliderGivesWayToOneInPlay) {
    ws::SceneObject* animal = engine->createObject("Animal");
    animal->transform().setPosition({-20, 0, 25});
    animal->addComponent<ws::SphereCollider>()->setEnabled(false);
    ws::SceneObject* body = engine->createObject("Body", animal);
    body->transform().setLocalPosition({0, 1, 0});
    body->addComponent<ws::SphereCollider>()->radius = 0.4f;
    engine->frame();
    std::ostringstream out;
    wildscope::PlayScript script(*engine, out);
    ASSERT_EQ(script.run("aim Animal", "aim"), 0) << out.str();
    EXPECT_LT(missBy({-20, 1, 25}), 0.01f);
    body->setActive(false);
    engine->frame();
    EXPECT_EQ(script.run("aim Animal", "aim"), 2);
    EXPECT_NE(out.str().find("has no collider"), std::string::npos);
}

TEST_F(AimCommandTest, AnObjectWithoutAColliderIsABadLine) {
    engine->createObject("Bare");
    std::ostringstream out;
    wildscope::PlayScript script(*engine, out);
    EXPECT_EQ(script.run("aim Bare", "aim"), 2);
    EXPECT_NE(out.str().find("has no collider"), std::string::npos);
}

}  // namespace
