// A small world for the menu components: memory settings, a local analytics sink, the engine and
// game types, a silent audio module, and a content folder of the test's own with empty scenes
// under the build list's names, so scene loads can be seen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/GameTypes.h"

namespace wstest {

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ws::Settings::setStore(&store);
        ws::Analytics::setSdk(&sink);
        ws::registerEngineTypes(types);
        wildscope::registerGameTypes(types);

        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        contentDir = (fs::temp_directory_path() / ("ws_menus_" + std::string(info->test_suite_name()) + "_" + info->name())).string();
        fs::remove_all(contentDir);
        fs::create_directories(contentDir + "/scenes");
        for (const auto& s : buildList) std::ofstream(contentDir + "/scenes/" + s + ".json") << "{\"objects\": []}";

        engine = std::make_unique<ws::Engine>(types);
        engine->setFixedFrameStep(1.0 / 60);
        engine->setContentDir(contentDir);
        engine->setBuildList(buildList);
        engine->addModule(std::make_unique<ws::AudioModule>(std::make_unique<ws::NullAudio>()));
        engine->newScene("MainMenu");
        ws::Log::clear();
    }
    void TearDown() override {
        engine.reset();
        ws::Analytics::setSdk(nullptr);
        ws::Settings::setStore(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(contentDir, ec);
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
    /// Runs frames for `s` seconds of scaled time at the fixed step.
    void run(double s) {
        for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) engine->frame();
    }
    int errors() const {
        int n = 0;
        for (const auto& l : ws::Log::lines()) n += l.level == ws::LogLevel::Error;
        return n;
    }
    std::string scene() const { return engine->activeScene() ? engine->activeScene()->name() : ""; }

    const std::vector<std::string> buildList = {"Consent", "MainMenu", "SpinWheel", "MiniGame", "vehicleSelection", "Game_Play"};
    ws::MemorySettingsStore store;
    ws::LocalAnalyticsSink sink;
    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;
    std::string contentDir;
};

}  // namespace wstest
