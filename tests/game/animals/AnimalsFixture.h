// Level play with headless straight-line navigation, and builders for roaming animals, the player
// and dead-body templates. Trigger contacts are delivered by calling the callbacks directly.
#pragma once

#include <memory>
#include <string>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Time.h"
#include "game/animals/DamageCharacter.h"
#include "game/animals/Tarvel_Animal_AI.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace animals_test {

// Base for the animal tests. The inactive branch and its dead-body template are made in SetUp
// because animal() hands that template to every AI it builds.
class AnimalsTest : public levelplay_test::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        engine->addModule(std::make_unique<ws::NavigationModule>());
        ws::Time::setTimeScale(1);
        bodies = make("Bodies");
        // Switching the parent off keeps the templates below it out of play in the scene while
        // they remain available for cloning.
        bodies->setActive(false);
        body = make("DeadDeer", bodies);
    }
    void TearDown() override {
        // A player's death sets the time scale to 0, so it is put back to 1 before the base class
        // tears the level down.
        ws::Time::setTimeScale(1);
        LevelPlayTest::TearDown();
    }

    /// A roaming animal as the scene gives it: agent, trigger sphere, box, AI (set up by `tune`).
    template <class F>
    wildscope::Tarvel_Animal_AI* animal(const std::string& name, ws::Vec3 at, F tune, const std::string& tag = "Huntable") {
        // Built inactive, so the defaults below and the values from tune are in place before the
        // components first run.
        ws::SceneObject* o = make(name, nullptr, false);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<ws::NavMeshAgent>();
        o->addComponent<ws::SphereCollider>();
        o->addComponent<ws::BoxCollider>();
        auto* ai = o->addComponent<wildscope::Tarvel_Animal_AI>();
        ai->autoGenerateAlpha = false;
        // With automatic choice off, 2 makes a follower and 1 an alpha. tune runs later and can
        // override either setting.
        ai->isAlphaOrNot = 2;
        ai->deadObject = body;
        tune(*ai);
        o->setActive(true);
        return ai;
    }
    wildscope::Tarvel_Animal_AI* animal(const std::string& name, ws::Vec3 at) {
        return animal(name, at, [](wildscope::Tarvel_Animal_AI&) {});
    }
    ws::SceneObject* player(ws::Vec3 at) {
        ws::SceneObject* p = make("Player");
        p->setTag("Player");
        p->transform().setPosition(at);
        p->addComponent<ws::CapsuleCollider>();
        p->addComponent<wildscope::DamageCharacter>();
        return p;
    }
    static ws::Collider& col(ws::SceneObject& o) { return *o.getComponent<ws::Collider>(); }
    // Distance on the ground plane, ignoring height: {3, 9, 4} and the origin are 5 apart.
    static float flat(ws::Vec3 a, ws::Vec3 b) { return ws::Vec3{a.x - b.x, 0, a.z - b.z}.length(); }

    ws::SceneObject* bodies = nullptr;
    ws::SceneObject* body = nullptr;
};

}  // namespace animals_test
