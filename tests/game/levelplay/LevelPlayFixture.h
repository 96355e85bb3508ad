// A headless engine with the game's types, a memory settings store, a local analytics sink and the
// null audio server, plus the statics of level play reset for each test. Scene reloads read a
// tiny "Game_Play" and "MainMenu" from a temporary content folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Graphic.h"
#include "game/GameTypes.h"
#include "game/animals/DamageManager.h"
#include "game/core/GlobalScripts.h"
#include "game/levelplay/Game_Controller.h"
#include "game/menus/Guns_Selection.h"
#include "game/menus/LevelSelection.h"

namespace levelplay_test {

class LevelPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws::Settings::setStore(&store);
        ws::Analytics::setSdk(&sink);
        ws::registerEngineTypes(types);
        wildscope::registerGameTypes(types);
        engine = std::make_unique<ws::Engine>(types);
        engine->setFixedFrameStep(1.0 / 60);
        audio = engine->addModule(std::make_unique<ws::AudioModule>(std::make_unique<ws::NullAudio>()));
        writeContent();
        engine->setContentDir(contentDir.string());
        engine->newScene("Game_Play");
        wildscope::GlobalScripts::CurrLevelIndex = 0;
        wildscope::GlobalScripts::GameStarted = false;
        wildscope::GlobalScripts::timeOver = false;
        wildscope::DamageManager::KilledAnimal = 0;
        wildscope::Guns_Selection::g_no = 0;
        wildscope::LevelSelection::AnimalName.clear();
        wildscope::Game_Controller::Snow = false;
        wildscope::Game_Controller::Forest = false;
        ws::AudioListener::setVolume(1);
        ws::RenderSettings::reset();
        ws::Random::seed(7);
        ws::Log::clear();
    }
    void TearDown() override {
        engine.reset();
        ws::Analytics::setSdk(nullptr);
        ws::Settings::setStore(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(contentDir, ec);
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
    /// Runs frames for `s` seconds of the fixed 1/60 s step.
    void seconds(double s) { engine->frames(int(s * 60 + 0.5)); }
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

    ws::MemorySettingsStore store;
    ws::LocalAnalyticsSink sink;
    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;
    ws::AudioModule* audio = nullptr;
    std::filesystem::path contentDir;

private:
    void writeContent() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        contentDir = std::filesystem::temp_directory_path() /
                     ("ws_levelplay_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(contentDir / "scenes");
        std::ofstream(contentDir / "scenes" / "Game_Play.json") << R"({"objects": [{"name": "Reloaded"}]})";
        std::ofstream(contentDir / "scenes" / "MainMenu.json") << R"({"objects": [{"name": "Menu"}]})";
        std::ofstream(contentDir / "build.json") << R"({"scenes": ["MainMenu", "Game_Play"]})";
    }
};

}  // namespace levelplay_test
