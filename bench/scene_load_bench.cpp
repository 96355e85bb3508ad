// Cold load of the gameplay scene as a first run on a phone sees it: nothing in the data folder
// (no navigation cache) and no height map generated yet in the process; the navigation mesh
// comes from the content build. Run with two cores (taskset -c 0,1). Target: <= 0.3 s.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/backends/BulletPhysics.h"
#include "engine/backends/DetourNavigation.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/InputModule.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/terrain/HeightMapCache.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;

void BM_GameplaySceneColdLoad(benchmark::State& state) {
    ws::Log::setEcho(false);
    const std::string content = (fs::path(WS_BINARY_DIR) / "content").string();
    const fs::path data = fs::path(WS_BINARY_DIR) / "bench-data" / "cold-load";
    ws::TypeRegistry types;
    ws::registerEngineTypes(types);
    wildscope::registerGameTypes(types);
    bool shipped = false;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        ws::HeightMapCache::clear();
        state.ResumeTiming();
        auto engine = std::make_unique<ws::Engine>(types);
        engine->setContentDir(content);
        engine->addModule(std::make_unique<ws::InputModule>());
        engine->addModule(std::make_unique<ws::UiModule>());
        engine->addModule(std::make_unique<ws::AnimationModule>());
        engine->addModule(std::make_unique<ws::PhysicsModule>(ws::createBulletPhysics()));
        auto* nav = engine->addModule(std::make_unique<ws::NavigationModule>(
            ws::createDetourNavigation(), (data / "navcache").string(), content + "/navmesh"));
        engine->addModule(std::make_unique<ws::AudioModule>(std::make_unique<ws::NullAudio>()));
        engine->addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
        engine->setFixedFrameStep(1.0 / 60);
        if (!engine->loadSceneNow("Game_Play")) {
            state.SkipWithError("the gameplay scene did not load");
            return;
        }
        shipped = nav->lastBake().shipped;
        state.PauseTiming();  // tearing down is not part of the load
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["shipped_mesh"] = shipped ? 1 : 0;
}
BENCHMARK(BM_GameplaySceneColdLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
