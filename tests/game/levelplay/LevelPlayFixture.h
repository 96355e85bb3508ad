// The game world for level play, with the statics of level play reset for each test. Scene reloads
// read a tiny "Game_Play" and "MainMenu" from the test's content folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Data.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/animals/DamageManager.h"
#include "game/core/GlobalScripts.h"
#include "game/levelplay/Game_Controller.h"
#include "game/menus/Guns_Selection.h"
#include "game/menus/LevelSelection.h"
#include "support/GameWorld.h"

namespace levelplay_test {

class LevelPlayTest : public wstest::GameWorld {
protected:
    LevelPlayTest() {
        files["scenes/Game_Play.json"] = R"({"objects": [{"name": "Reloaded"}]})";
        files["scenes/MainMenu.json"] = R"({"objects": [{"name": "Menu"}]})";
        files["build.json"] = R"({"scenes": ["MainMenu", "Game_Play"]})";
    }
    void SetUp() override {
        GameWorld::SetUp();
        engine->newScene("Game_Play");
        ws::AudioListener::setVolume(1);
        ws::RenderSettings::reset();
        ws::Random::seed(7);
        ws::Log::clear();
    }

    /// An object (inactive when asked, so fields can be set before its set-up runs).
    ws::SceneObject* make(const std::string& name, ws::SceneObject* parent = nullptr, bool active = true) {
        ws::SceneObject* o = engine->createObject(name, parent);
        if (!active) o->setActive(false);
        return o;
    }
    ws::Text* textObject(const std::string& name, ws::SceneObject* parent = nullptr) {
        return make(name, parent)->addComponent<ws::Text>();
    }
    /// Loads a scene from JSON text at once.
    bool loadJson(const std::string& name, const std::string& json) {
        auto doc = ws::parseJson(json);
        EXPECT_TRUE(doc.ok) << doc.error << " at " << doc.line << ":" << doc.column;
        return doc.ok && engine->loadSceneFromData(name, doc.data);
    }
    int events(const std::string& name) const { return sink.count(name); }
    static std::string level(const char* event) {
        return std::string("level_started_") + event + "_" + std::to_string(wildscope::GlobalScripts::CurrLevelIndex);
    }
};

}  // namespace levelplay_test
