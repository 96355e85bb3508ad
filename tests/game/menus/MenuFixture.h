// The game world for the menu components, with empty scenes under the build list's names.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/GameWorld.h"

namespace wstest {

class MenuFixture : public GameWorld {
protected:
    MenuFixture() {
        buildList = {"Consent", "MainMenu", "SpinWheel", "MiniGame", "vehicleSelection", "Game_Play"};
        // Empty scenes under the build list's names, so scene loads can be seen.
        for (const auto& s : buildList) files["scenes/" + s + ".json"] = "{\"objects\": []}";
    }
    void SetUp() override {
        GameWorld::SetUp();
        engine->newScene("MainMenu");
    }

    ws::SceneObject* obj(const std::string& name, ws::SceneObject* parent = nullptr, bool active = true) {
        ws::SceneObject* o = engine->createObject(name);
        if (parent) o->setParent(parent, false);
        o->setActive(active);
        return o;
    }
    ws::Text* textObj(const std::string& name, ws::SceneObject* parent = nullptr) {
        return obj(name, parent)->addComponent<ws::Text>();
    }
    /// `n` objects named NAME_0.., under `parent`.
    std::vector<ws::SceneObject*> list(const std::string& name, int n, ws::SceneObject* parent = nullptr, bool active = true) {
        std::vector<ws::SceneObject*> out;
        for (int i = 0; i < n; ++i) out.push_back(obj(name + "_" + std::to_string(i), parent, active));
        return out;
    }
    static std::vector<ws::Ref<ws::SceneObject>> refs(const std::vector<ws::SceneObject*>& v) {
        return {v.begin(), v.end()};
    }
};

}  // namespace wstest
