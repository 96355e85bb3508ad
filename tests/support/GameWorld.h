// The headless world every game test starts from: a memory settings store, a local analytics sink,
// the engine and game types, an engine on a fixed 1/60 s step with the silent audio server, and a
// content folder of the test's own. A fixture fills `files` (and `buildList`) in its constructor to
// give the folder the scenes or configuration it needs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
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
#include "game/GameTypes.h"
#include "game/core/GameState.h"

namespace wstest {

class GameWorld : public ::testing::Test {
protected:
    void SetUp() override {
        wildscope::resetGameState();  // each test starts from a new process's statics
        ws::Settings::setStore(&store);
        ws::Analytics::setSdk(&sink);
        ws::registerEngineTypes(types);
        wildscope::registerGameTypes(types);

        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        contentDir = (fs::temp_directory_path() / ("ws_game_" + std::string(info->test_suite_name()) + "_" +
                                                   info->name() + "_" + std::to_string(::getpid())))
                         .string();
        fs::remove_all(contentDir);
        fs::create_directories(contentDir + "/scenes");
        for (const auto& [path, bytes] : files) {
            fs::path p = fs::path(contentDir) / path;
            fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        }

        engine = std::make_unique<ws::Engine>(types);
        engine->setFixedFrameStep(1.0 / 60);
        engine->setContentDir(contentDir);
        if (!buildList.empty()) engine->setBuildList(buildList);
        audio = engine->addModule(std::make_unique<ws::AudioModule>(std::make_unique<ws::NullAudio>()));
        ws::Log::clear();
    }

    void TearDown() override {
        engine.reset();
        ws::Analytics::setSdk(nullptr);
        ws::Settings::setStore(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(contentDir, ec);
        wildscope::resetGameState();  // no live-instance handle outlives the engine
    }

    /// Runs frames for `s` seconds of the fixed step.
    void seconds(double s) { engine->frames(int(s * 60 + 0.5)); }
    std::string sceneName() const { return engine->activeScene() ? engine->activeScene()->name() : ""; }
    static int errorLines() {
        int n = 0;
        for (const auto& l : ws::Log::lines()) n += l.level == ws::LogLevel::Error;
        return n;
    }

    std::map<std::string, std::string> files;  ///< path under the content folder -> contents
    std::vector<std::string> buildList;        ///< when set, the build list (else build.json, if written)
    ws::MemorySettingsStore store;
    ws::LocalAnalyticsSink sink;
    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;
    ws::AudioModule* audio = nullptr;
    std::string contentDir;
};

}  // namespace wstest
