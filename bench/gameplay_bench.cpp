// One frame of the real gameplay scene, headless: level 0's two living targets, the wildlife of
// the scene, and N more roaming animals spread over the land (a third of them in front of the
// camera, the rest anywhere). Logic, physics, navigation, animation and the scene sync run as in
// the game; the null renderer does the visibility culling. Each iteration is one 1/60 s frame
// after a 20 s warm-up. Reported beside the mean: the median and 95th percentile frame time (wall
// clock, and this thread's processor time as cpu_), and the resident memory of the process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/NullAudio.h"
#include "engine/backends/BulletPhysics.h"
#include "engine/backends/Box2DPhysics.h"
#include "engine/backends/DetourNavigation.h"
#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderServer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Analytics.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/animals/DamageCharacter.h"
#include "game/core/GlobalScripts.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define WS_HAVE_CALLGRIND 1
#endif

namespace {

double residentMb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

// This thread's processor time: on a shared machine it leaves out the time others had the core.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct GameplayWorld {
    ws::MemorySettingsStore store;
    ws::LocalAnalyticsSink sink;
    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;

    explicit GameplayWorld(int roaming) {
        ws::Log::setEcho(false);
        ws::Settings::setStore(&store);
        ws::Analytics::setSdk(&sink);
        ws::registerEngineTypes(types);
        wildscope::registerGameTypes(types);
        engine = std::make_unique<ws::Engine>(types);
        engine->setContentDir(std::string(WS_BINARY_DIR) + "/content");
        engine->setFixedFrameStep(1.0 / 60);
        engine->addModule(std::make_unique<ws::UiModule>());
        engine->addModule(std::make_unique<ws::AnimationModule>());
        engine->addModule(std::make_unique<ws::PhysicsModule>(ws::createBulletPhysics(), ws::createBox2DPhysics()));
        const std::string cache = (std::filesystem::temp_directory_path() / "ws_bench_navcache").string();
        engine->addModule(std::make_unique<ws::NavigationModule>(ws::createDetourNavigation(), cache));
        engine->addModule(std::make_unique<ws::AudioModule>(std::make_unique<ws::NullAudio>()));
        engine->addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
        wildscope::GlobalScripts::CurrLevelIndex = 0;
        ws::Random::seed(11);
        if (!engine->loadSceneNow("Game_Play")) return;
        engine->frames(1);
        // The player outlives the run: a predator's kill would fail the level and pause the game,
        // and the frames after it would time a still picture.
        for (ws::SceneObject* p : engine->findObjectsWithTag("Player"))
            if (auto* health = p->getComponent<wildscope::DamageCharacter>()) health->TotalHealth = health->currentHealth = 1e9f;
        ws::Time::setTimeScale(1);
        spread(roaming);
        engine->frames(1200);  // past the 15 s after which unseen animals switch off
    }
    ~GameplayWorld() {
        engine.reset();
        ws::Analytics::setSdk(nullptr);
        ws::Settings::setStore(nullptr);
    }

    /// N clones of the wildlife templates: a third ahead of the player, the rest over the land.
    void spread(int n) {
        ws::SceneObject* templates = engine->find("WildlifeTemplates", true);
        ws::SceneObject* cam = ws::findObject("FPSCamera");
        ws::Terrain* terrain = ws::Terrain::find();
        if (!templates || !terrain || n == 0) return;
        const ws::Vec3 eye = cam ? cam->transform().position() : ws::Vec3{0, 0, -70};
        for (int i = 0; i < n; ++i) {
            ws::SceneObject* t = templates->child(i % templates->childCount());
            ws::Vec3 p;
            if (i % 3 == 0) {
                const float a = ws::Random::range(-30.0f, 30.0f) * 3.14159f / 180.0f, d = ws::Random::range(30.0f, 200.0f);
                p = eye + ws::Vec3{d * std::sin(a), 0, d * std::cos(a)};
            } else {
                p = {ws::Random::range(-230.0f, 230.0f), 0, ws::Random::range(-230.0f, 230.0f)};
            }
            p.y = terrain->worldHeight(p);
            ws::instantiate(*t, p, ws::Quat::euler(0, ws::Random::range(0.0f, 360.0f), 0));
        }
    }
};

// WS_BENCH_CALLGRIND_FRAMES=N under `valgrind --tool=callgrind --instr-atstart=no`: instruction
// counts of N frames after the warm-up, which stay the same from run to run on a busy machine.
void countUnderCallgrind(GameplayWorld& w) {
    const char* frames = std::getenv("WS_BENCH_CALLGRIND_FRAMES");
    if (!frames) return;
#ifdef WS_HAVE_CALLGRIND
    CALLGRIND_START_INSTRUMENTATION;
    w.engine->frames(std::max(1, std::atoi(frames)));
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS;
#else
    (void)w;
#endif
}

void BM_GameplayFrame(benchmark::State& state) {
    GameplayWorld w(int(state.range(0)));
    countUnderCallgrind(w);
    std::vector<double> ms, cpu;
    ms.reserve(600);
    cpu.reserve(600);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuMs();
        w.engine->frame();
        cpu.push_back(threadCpuMs() - c0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    auto put = [&](std::vector<double>& v, const std::string& prefix) {
        std::sort(v.begin(), v.end());
        if (v.empty()) return;
        state.counters[prefix + "median_ms"] = v[v.size() / 2];
        state.counters[prefix + "p95_ms"] = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    };
    put(ms, "");
    put(cpu, "cpu_");
    state.counters["rss_MB"] = residentMb();
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(200)->Arg(1000)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace
