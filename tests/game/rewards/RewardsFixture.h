// A small wheel screen built in code: the balance display with its labels, Coins_manager with one
// mini-game panel, TryManager, and prize-wheel rigs on the Box2D server (a hinged wheel with a hub,
// tagged trigger segments round its rim, and pointer triggers just inside the rim).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/Box2DPhysics.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/NullPhysicsServer.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/prizewheel/PrizeWheel.h"
#include "game/prizewheel/WheelSpinButton.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/rewards/TryManager.h"
#include "tests/support/GameWorld.h"

namespace wstest {

class RewardsWorld : public GameWorld {
protected:
    static constexpr float kRadius = 2.0f;  // where the pointers sit, world units

    void SetUp() override {
        GameWorld::SetUp();
        physics = engine->addModule(
            std::make_unique<ws::PhysicsModule>(std::make_unique<ws::NullPhysicsServer>(), ws::createBox2DPhysics()));
        physics->server2D().setGravity({0, 0});
        engine->newScene("SpinWheel");
        wildscope::Coins_manager::MiniGamesIndex = 0;
    }

    void TearDown() override {
        wildscope::Coins_manager::MiniGamesIndex = -1;
        GameWorld::TearDown();
    }

    ws::Text* label(const std::string& name) { return engine->createObject(name)->addComponent<ws::Text>(); }

    /// The display, the manager (mini-game `no`, one panel per entry of `games`) and the tries.
    void buildScreen(int no = 0, int games = 1, int tries = 3) {
        ws::SceneObject* d = engine->createObject("Display");
        d->setActive(false);  // its set-up reads the labels
        display = d->addComponent<wildscope::FortuneWheelManager>();
        display->CurrentCoinsText = label("CurrentCoinsText");
        display->Diamonds = label("Diamonds");
        display->Gems = label("Gems");
        display->CoinsDeltaText = label("CoinsDeltaText");
        display->NotEnoughTries = engine->createObject("NotEnoughTries");
        display->NotEnoughTries->setActive(false);
        d->setActive(true);
        ws::SceneObject* c = engine->createObject("Manager");
        wildscope::Coins_manager::MiniGamesIndex = no;
        manager = c->addComponent<wildscope::Coins_manager>();
        manager->FortuneWheelManager = display;
        manager->No_Enough_Coins = engine->createObject("No_Enough_Coins");
        manager->No_Enough_Coins->setActive(false);
        for (int i = 0; i < games; ++i) {
            ws::SceneObject* g = engine->createObject("Games_" + std::to_string(i));
            g->setActive(false);
            manager->Games.push_back(g);
        }
        tryManager = engine->createObject("Tries")->addComponent<wildscope::TryManager>();
        tryManager->IntialTries = tries;
    }

    /// A hinged wheel at `at` with one trigger segment per tag (counter-clockwise from angle 0)
    /// and pointers at the given angles (degrees), each carrying a component of type P.
    template <class P>
    wildscope::PrizeWheel* buildWheel(const std::vector<std::string>& tags, const std::vector<float>& pointerAngles,
                                      ws::Vec2 at = {0, 0}, std::vector<P*>* pointersOut = nullptr) {
        ws::SceneObject* w = engine->createObject("Wheel");
        w->transform().setPosition({at.x, at.y, 0});
        auto* rb = w->addComponent<ws::Rigidbody2D>();
        rb->gravityScale = 0;
        rb->angularDrag = 0;
        w->addComponent<ws::HingeJoint2D>();
        auto* hub = w->addComponent<ws::CircleCollider2D>();
        hub->isTrigger = true;
        hub->radius = 0.5f;
        auto* wheel = w->addComponent<wildscope::PrizeWheel>();
        const float width = 360.0f / float(tags.size());
        const float half = kRadius * std::sin(width / 2 * 3.14159265f / 180);
        for (size_t k = 0; k < tags.size(); ++k) {
            ws::SceneObject* s = engine->createObject("Segment_" + std::to_string(k), w);
            s->setTag(tags[k]);
            s->transform().setLocalEulerAngles({0, 0, (float(k) + 0.5f) * width});
            auto* box = s->addComponent<ws::BoxCollider2D>();
            box->isTrigger = true;
            box->density = 0;
            box->offset = {kRadius, 0};
            box->size = {0.6f, 2 * half};
            wheel->segments.push_back(box);
        }
        for (size_t i = 0; i < pointerAngles.size(); ++i) {
            ws::SceneObject* p = engine->createObject("Pointer_" + std::to_string(i));
            const float a = pointerAngles[i] * 3.14159265f / 180;
            p->transform().setPosition({at.x + kRadius * std::cos(a), at.y + kRadius * std::sin(a), 0});
            auto* col = p->addComponent<ws::CircleCollider2D>();
            col->isTrigger = true;
            col->radius = 0.02f;
            P* comp = p->addComponent<P>();
            if (pointersOut) pointersOut->push_back(comp);
            wheel->pointers.push_back(p);
        }
        return wheel;
    }

    ws::PhysicsModule* physics = nullptr;
    wildscope::FortuneWheelManager* display = nullptr;
    wildscope::Coins_manager* manager = nullptr;
    wildscope::TryManager* tryManager = nullptr;
};

}  // namespace wstest
