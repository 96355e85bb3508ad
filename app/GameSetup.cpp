/*
 * Wires up a complete run, picks one way to play it and takes everything down again. The settings
 * store, analytics sink and picture decoder are locals handed to global services as plain
 * pointers, so they are created before the engine and detached at the end. The engine lives in an
 * inner scope and is destroyed before that detaching. Inside the scope one if-chain chooses
 * between the bot, a script, the window, a single scene and the demonstration, and the chosen
 * branch sets the returned status.
 */
#include "app/GameSetup.h"

#include <filesystem>
#include <iostream>

#include "app/Autoplay.h"
#include "app/PlayScript.h"
#include "app/WindowLoop.h"
#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/backends/OpenAlAudio.h"
#include "engine/backends/SdlPlatformBridge.h"
#include "engine/backends/PictureDecoder.h"
#include "engine/backends/SqliteSettings.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/backends/Box2DPhysics.h"
#include "engine/backends/BulletPhysics.h"
#include "engine/backends/DetourNavigation.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/services/Analytics.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/Platform.h"
#include "engine/platform/SimulatedAds.h"
#include "engine/ui/UiModule.h"
#include "game/core/PlayerOptions.h"
#include "game/GameTypes.h"
#include "game/extras/FreeMovers.h"
#include "game/core/GameState.h"

namespace wildscope {

namespace fs = std::filesystem;

int runGame(const GameOptions& opt) {
    resetGameState();  // a run starts from the statics of a new process
    std::string dataDir = opt.dataDir.empty() ? ws::defaultDataDir() : opt.dataDir;
    std::error_code ec;
    if (opt.fresh) {
        // SQLite keeps recent writes in the -wal file and its index in the -shm file, so both go
        // together with the database. A file that does not exist is no error here, and other
        // failures land in ec, which is not read.
        for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm", "analytics.log"}) fs::remove(fs::path(dataDir) / f, ec);
    }
    fs::create_directories(dataDir, ec);

    std::unique_ptr<ws::SettingsStore> store;
    try {
        // The store is installed after a successful open. When opening throws, the run goes on
        // without one, and nothing is kept for the next start.
        store = ws::openSqliteSettings((fs::path(dataDir) / "settings.db").string());
        ws::Settings::setStore(store.get());
    } catch (const std::exception& e) {
        ws::Log::error(std::string("stored settings unavailable, using memory only: ") + e.what());
    }
    ws::LocalAnalyticsSink analytics((fs::path(dataDir) / "analytics.log").string());
    ws::Analytics::setSdk(&analytics);

    // The rig picks its touch or its mouse-and-keyboard controls from this.
    ws::Input::state().setTouchSupported(opt.touch);
    wildscope::SimpleController::enabledFromCommandLine = opt.freeMovers;

    // The engine is constructed from this registry, so it is declared outside the engine's scope
    // and filled with both the engine's and the game's types before any scene can be loaded.
    ws::TypeRegistry types;
    ws::registerEngineTypes(types);
    registerGameTypes(types);

    // The packaged consent and splash pictures are decoded at run time, headless too.
    auto images = ws::createPictureDecoder();
    ws::Images::setDecoder(images.get());

    int status = 0;
    {
        // Links and shares reach the desktop through SDL in window mode; headless they are logged.
        std::unique_ptr<ws::PlatformBridge> bridge;
        // Declared ahead of the engine, the bridge is destroyed after it. With a script or a
        // headless run it stays null.
        if (opt.play.empty() && !opt.headless) bridge = ws::createSdlPlatformBridge();
        ws::Platform::setBridge(bridge.get());
        ws::Engine engine(types);
        engine.setContentDir(opt.contentDir);
        engine.addModule(std::make_unique<ws::InputModule>());
        engine.addModule(std::make_unique<ws::UiModule>());
        engine.addModule(std::make_unique<ws::AnimationModule>());
        engine.addModule(std::make_unique<ws::PhysicsModule>(ws::createBulletPhysics(), ws::createBox2DPhysics()));
        engine.addModule(std::make_unique<ws::NavigationModule>(ws::createDetourNavigation(), (fs::path(dataDir) / "navcache").string(),
                                                                opt.contentDir + "/navmesh"));
        // Headless runs need no sound card: the null server keeps what played for the queries.
        engine.addModule(std::make_unique<ws::AudioModule>(opt.headless ? std::unique_ptr<ws::AudioServer>(std::make_unique<ws::NullAudio>())
                                                                        : ws::createOpenAlAudio()));
        PlayerOptions::stored().apply();

        // The local ad provider stands in for the advertising SDK and draws its ads as overlays.
        ws::Ads::setSdk(engine.addModule(std::make_unique<ws::SimulatedAds>(ws::SimulatedAdsConfig::load(opt.contentDir + "/config/ads.json"))));

        // A negative status from runWindowed means that no window could be used, and the chain
        // moves on. The assignment sits behind the && so that a headless run does not try to open
        // a window. With autoplay set, the next branch catches the fallback, so runWindowed is not
        // called a second time further down.
        if (opt.autoplay && !opt.headless && (status = runWindowed(engine, opt)) >= 0) {
            // the bot played in a window
        } else if (opt.autoplay) {
            if (!opt.headless) ws::Log::info("no display: the bot plays headless");
            engine.addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
            // A fixed step makes game time advance by the same amount each frame, whatever the
            // machine's speed. A step of zero or less falls back to 1/60 s.
            engine.setFixedFrameStep(opt.step > 0 ? opt.step : 1.0 / 60.0);
            AutoplayOptions ao;
            ao.level = opt.level;
            ao.seed = opt.seed;
            status = runAutoplay(engine, ao, std::cout);
        } else if (!opt.play.empty() && opt.headless) {
            // Headless rendering still culls, so "visible to a camera" works in scripts.
            engine.addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
            engine.setFixedFrameStep(opt.step > 0 ? opt.step : 1.0 / 60.0);
            PlayScript script(engine, std::cout);
            status = script.runFile(opt.play);
        } else if (!opt.headless && (status = runWindowed(engine, opt)) >= 0) {
            // played in a window
        } else {
            // The failed window attempt may have left a negative value here, which must not become
            // the exit status of a fallback that works.
            status = 0;
            if (!opt.headless) ws::Log::info("no display: running the headless demonstration");
            engine.addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
            engine.setFixedFrameStep(opt.step > 0 ? opt.step : 1.0 / 60.0);
            if (!opt.scene.empty()) {
                if (!engine.loadSceneNow(opt.scene)) status = 1;
                // An explicit frame count wins over a duration, and without either the run lasts 5
                // s: 5.0 / (1/60) gives 300 frames. The fixed step was set to a positive value
                // just above, so the division is defined.
                int frames = opt.frames > 0 ? opt.frames : int((opt.seconds > 0 ? opt.seconds : 5.0) / engine.fixedFrameStep());
                for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame();
                std::cout << "headless run: scene " << (engine.activeScene() ? engine.activeScene()->name() : "none")
                          << " after " << frames << " frames\n";
            } else {
                // The demonstration is a play script shipped with the content.
                std::cout << "Wildscope headless demonstration\n";
                PlayScript script(engine, std::cout);
                status = script.runFile(opt.contentDir + "/demo.play");
            }
        }
    }
    // The services still hold pointers to objects owned by this function. They are cleared before
    // the return, since the remaining locals are destroyed there and a later use would reach freed
    // memory.
    ws::Platform::setBridge(nullptr);
    ws::Ads::setSdk(nullptr);
    ws::Images::setDecoder(nullptr);
    ws::Analytics::setSdk(nullptr);
    ws::Settings::setStore(nullptr);
    return status;
}

}  // namespace wildscope
