// A level-play world with real physics for the bullet, its receivers and the action camera:
// helpers build a bullet like the scene's template, thin walls, receivers and the camera.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/Box2DPhysics.h"
#include "engine/backends/BulletPhysics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_ActionPreset.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/follow.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace actioncam_test {

/// A receiver that writes down each hit it takes, in order, across all receivers.
class OrderReceiver : public wildscope::AS_BulletHiter {
public:
    static inline std::vector<std::string> hits;
    void OnHit(const ws::RaycastHit& hit, wildscope::AS_Bullet& bullet) override {
        hits.push_back(objectName());
        AS_BulletHiter::OnHit(hit, bullet);
    }
};

/// A preset that writes down the moments it is told of.
class MomentPreset : public wildscope::AS_ActionPreset {
public:
    std::vector<std::string> heard;
    void Shoot(ws::SceneObject&) override { heard.push_back("Shoot"); }
    void FirstDetected(wildscope::AS_Bullet&, wildscope::AS_BulletHiter& t, ws::Vec3) override { heard.push_back("First:" + t.objectName()); }
    void TargetDetected(wildscope::AS_Bullet&, wildscope::AS_BulletHiter& t, ws::Vec3) override { heard.push_back("Target:" + t.objectName()); }
    void TargetHited(wildscope::AS_Bullet&, wildscope::AS_BulletHiter& t, ws::Vec3) override { heard.push_back("Hit:" + t.objectName()); }
    void OnBulletDestroy() override { heard.push_back("Destroy"); }
};

class ActionCamTest : public levelplay_test::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        types.add<OrderReceiver, wildscope::AS_BulletHiter>("OrderReceiver");
        types.add<MomentPreset, wildscope::AS_ActionPreset>("MomentPreset");
        engine->addModule(std::make_unique<ws::PhysicsModule>(ws::createBulletPhysics(), ws::createBox2DPhysics()));
        ws::Time::setTimeScale(1);
        ws::Time::setFixedDeltaTime(0.02f);
        OrderReceiver::hits.clear();
        wildscope::follow::followChk = false;
    }

    /// A thin wall across the z axis at `z`, `thickness` deep.
    ws::SceneObject* wall(const std::string& name, float z, float thickness, const std::string& tag = "Untagged") {
        ws::SceneObject* o = make(name);
        o->setTag(tag);
        o->transform().setPosition({0, 0, z});
        o->addComponent<ws::BoxCollider>()->size = {6, 6, thickness};
        return o;
    }
    /// A wall that records its hits.
    ws::SceneObject* target(const std::string& name, float z, float thickness = 0.02f) {
        ws::SceneObject* o = wall(name, z, thickness);
        o->addComponent<OrderReceiver>();
        return o;
    }
    /// A bullet at `from` facing `dir`, spawned like the gun does (flight off); `launch` enables it.
    wildscope::AS_Bullet* bullet(ws::Vec3 from = {}, ws::Vec3 dir = {0, 0, 1}, bool gravity = false) {
        ws::SceneObject* o = make("Bullet", nullptr, false);
        o->setTag("Bullet");
        o->setLayer(ws::kIgnoreRaycastLayer);
        o->transform().setPosition(from);
        o->transform().setForward(dir);
        auto* col = o->addComponent<ws::SphereCollider>();
        col->radius = 0.03f;
        col->isTrigger = true;
        o->addComponent<ws::Rigidbody>()->useGravity = gravity;
        auto* b = o->addComponent<wildscope::AS_Bullet>();
        b->setEnabled(false);
        o->setActive(true);
        return b;
    }
    /// Launches and runs until the bullet is gone (or `maxSeconds` pass).
    void fly(wildscope::AS_Bullet* b, double maxSeconds = 2) {
        ws::Ref<wildscope::AS_Bullet> ref(b);
        b->setEnabled(true);
        for (int i = 0; i < int(maxSeconds * 60) && ref; ++i) engine->frames(1);
    }
    /// An action camera with a camera of its own, off, and the given presets.
    wildscope::AS_ActionCamera* actionCamera(const std::vector<wildscope::AS_ActionPreset*>& presets = {}) {
        ws::SceneObject* o = make("ActionCamera", nullptr, false);
        o->addComponent<ws::Camera>()->setEnabled(false);
        auto* c = o->addComponent<wildscope::AS_ActionCamera>();
        for (auto* p : presets) c->ActionPresets.emplace_back(p);
        o->setActive(true);
        return c;
    }
};

}  // namespace actioncam_test
