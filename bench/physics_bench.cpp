// Physics benchmarks.
// Ray throughput of the Bullet physics server on a hunting-ground-sized scene: a 512 x 512 sample
// heightfield at 1 m with rolling hills and 500 standing capsules. The shot ray starts 1.7 m above
// the ground, runs near horizontal for 300 m and wants the nearest hit. Target: 200,000 rays/s.
// Costs inside the engine: spawning and removing a bullet (rigid body and sphere collider) among
// 1,000 kinematic capsule animals (target 20 us), and frames of the shipped gameplay scene with N
// stand-in animals (11 objects and 10 renderers each, a kinematic body, a capsule collider and a
// script that moves it every frame), headless on the null renderer (target 1.5 ms at N = 1,000),
// and in a window.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/backends/Box2DPhysics.h"
#include "engine/backends/BulletPhysics.h"
#include "engine/backends/GlRenderer.h"
#include "engine/backends/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderServer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/core/GlobalScripts.h"

namespace {

using namespace ws;

float terrainHeight(float x, float z) {
    return 8.0f * std::sin(x * 0.021f) * std::cos(z * 0.017f) + 2.0f * std::sin(x * 0.13f + z * 0.07f) +
           0.3f * std::sin(x * 1.7f) * std::sin(z * 1.3f);
}

struct Scene {
    std::unique_ptr<PhysicsServer> physics = createBulletPhysics();
    struct Ray {
        Vec3 origin, direction;
    };
    std::vector<Ray> rays;

    Scene() {
        const int n = 512;
        HeightfieldShape hf{n, n, 1.0f, {}};
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) hf.heights.push_back(terrainHeight(float(x), float(z)));
        ColliderDef terrain;
        terrain.shape = hf;
        terrain.layer = 8;
        physics->createCollider(terrain);

        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(20.0f, 490.0f), unit(0.0f, 1.0f);
        for (int i = 0; i < 500; ++i) {
            float x = pos(rng), z = pos(rng);
            ColliderDef c;
            c.shape = CapsuleShape{0.4f, 1.8f, Axis::Y};
            c.position = {x, terrainHeight(x, z) + 0.9f, z};
            c.layer = 10;
            c.userValue = std::uint64_t(i + 1);
            physics->createCollider(c);
        }
        for (int i = 0; i < 4096; ++i) {
            float x = pos(rng), z = pos(rng);
            float yaw = unit(rng) * 6.2831853f, pitch = (unit(rng) * 4.0f - 3.0f) * 0.0174533f;
            Vec3 dir{std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
            rays.push_back({{x, terrainHeight(x, z) + 1.7f, z}, dir});
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_ShotRayNearestHit(benchmark::State& state) {
    Scene& s = scene();
    std::size_t i = 0, hits = 0, casts = 0;
    for (auto _ : state) {
        const Scene::Ray& r = s.rays[i++ & 4095];
        auto hit = s.physics->raycast(r.origin, r.direction, 300.0f);
        hits += hit.has_value();
        ++casts;
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(std::int64_t(casts));
    state.counters["hit_fraction"] = casts ? double(hits) / double(casts) : 0.0;
}
BENCHMARK(BM_ShotRayNearestHit);

void BM_ShotRayAllHits(benchmark::State& state) {
    Scene& s = scene();
    std::size_t i = 0, casts = 0;
    for (auto _ : state) {
        const Scene::Ray& r = s.rays[i++ & 4095];
        auto hits = s.physics->raycastAll(r.origin, r.direction, 300.0f);
        ++casts;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(std::int64_t(casts));
}
BENCHMARK(BM_ShotRayAllHits);

// ---- inside the engine ----

// Walks its object round a small circle, one step a frame.
class StandInWalker : public Component {
public:
    Vec3 home;
    float phase = 0;
    void onFrame() override {
        phase += 0.05f;
        transform().setPosition(home + Vec3{std::cos(phase) * 2.0f, 0, std::sin(phase) * 2.0f});
    }
};

// A kinematic capsule animal at `at`; with `parts`, ten rendered children and a walking script.
SceneObject* addAnimal(Engine& e, Vec3 at, bool parts) {
    SceneObject* a = e.createObject("Animal");
    a->transform().setPosition(at);
    a->addComponent<Rigidbody>()->isKinematic = true;
    auto* cap = a->addComponent<CapsuleCollider>();
    cap->radius = 0.4f;
    cap->height = 1.8f;
    if (!parts) return a;
    Mesh* mesh = e.assets().load<Mesh>("cube");
    for (int i = 0; i < 10; ++i) {
        SceneObject* p = e.createObject("Part", a);
        p->transform().setLocalPosition({0, 0.2f * float(i), 0});
        p->transform().setLocalScale({0.3f, 0.2f, 0.6f});
        p->addComponent<MeshRenderer>()->mesh = mesh;
    }
    a->addComponent<StandInWalker>()->home = at;
    return a;
}

// An empty scene with real physics and `n` bare kinematic animals on a 6 m grid.
struct AnimalField {
    TypeRegistry types;
    Engine engine{(registerEngineTypes(types), types)};
    std::vector<SceneObject*> animals;
    explicit AnimalField(int n) {
        Log::setEcho(false);
        engine.setFixedFrameStep(0.02);
        engine.addModule(std::make_unique<PhysicsModule>(createBulletPhysics(), createBox2DPhysics()));
        engine.newScene("Bench");
        for (int i = 0; i < n; ++i) animals.push_back(addAnimal(engine, {float(i % 32) * 6.0f, 1, float(i / 32) * 6.0f}, false));
        engine.frames(2);
    }
};

void BM_SpawnBulletAmongAnimals(benchmark::State& state) {
    AnimalField field(int(state.range(0)));
    Engine& engine = field.engine;
    std::vector<SceneObject*> spent;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        SceneObject* b = engine.createObject("Bullet");
        b->transform().setPosition({60, 2, -5});
        auto* rb = b->addComponent<Rigidbody>();
        rb->useGravity = false;
        b->addComponent<SphereCollider>()->radius = 0.02f;
        rb->setVelocity({0, 0, 800});
        b->setActive(false);  // leaves the physics world at once
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        spent.push_back(b);
        if (spent.size() == 256) {
            for (SceneObject* o : spent) engine.destroy(o);
            spent.clear();
            engine.frame();
        }
    }
}
BENCHMARK(BM_SpawnBulletAmongAnimals)->Arg(0)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The physics share of a frame: N kinematic capsule animals that move every frame, one physics
// step a frame, nothing else in the scene.
void BM_MovingKinematicAnimals(benchmark::State& state) {
    AnimalField field(int(state.range(0)));
    Engine& engine = field.engine;
    const std::vector<SceneObject*>& animals = field.animals;
    float phase = 0;
    for (auto _ : state) {
        phase += 0.05f;
        Vec3 d{std::cos(phase) * 0.1f, 0, std::sin(phase) * 0.1f};
        for (SceneObject* a : animals) a->transform().setPosition(a->transform().position() + d);
        engine.frame();
    }
}
BENCHMARK(BM_MovingKinematicAnimals)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The gameplay scene as the game tests load it, plus N stand-in animals, drawn by `renderer`.
struct StandInGame {
    MemorySettingsStore store;
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    bool loaded = false;

    StandInGame(int n, std::unique_ptr<RenderServer> renderer, Window* window) {
        Log::setEcho(false);
        Settings::setStore(&store);
        registerEngineTypes(types);
        wildscope::registerGameTypes(types);
        types.add<StandInWalker>("StandInWalker");
        engine = std::make_unique<Engine>(types);
        engine->setFixedFrameStep(1.0 / 60);
        engine->setContentDir(std::string(WS_SOURCE_DIR) + "/content");
        engine->addModule(std::make_unique<AudioModule>(std::make_unique<NullAudio>()));
        engine->addModule(std::make_unique<PhysicsModule>(createBulletPhysics(), createBox2DPhysics()));
        engine->addModule(std::make_unique<RenderModule>(std::move(renderer), window));
        wildscope::GlobalScripts::CurrLevelIndex = 0;
        if (!(loaded = engine->loadSceneNow("Game_Play"))) return;
        for (int i = 0; i < n; ++i) addAnimal(*engine, {float(i % 32) * 6.0f - 96, 2, float(i / 32) * 6.0f - 96}, true);
        engine->frames(2);
        engine->time().timeScale = 1;  // the briefing is over: the hunt runs at full speed
        engine->frames(30);
    }
    ~StandInGame() {
        engine.reset();
        Settings::setStore(nullptr);
    }
};

// Headless on the null renderer; one frame a loop.
void BM_GameplayStandIns(benchmark::State& state) {
    StandInGame game(int(state.range(0)), createNullRenderServer(), nullptr);
    if (!game.loaded) {
        state.SkipWithError("Game_Play did not load");
        return;
    }
    for (auto _ : state) game.engine->frame();
}
BENCHMARK(BM_GameplayStandIns)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The same in a 1280 x 720 window with the GL renderer, without vsync (skipped without a display).
// Beside the wall time per frame: the CPU time per frame of the main thread and of the whole
// process, whose difference is the GL driver's own threads (llvmpipe under xvfb). A main thread
// busy for less than the frame means it waits for the driver, not the other way round.
void BM_GameplayStandInsWindowed(benchmark::State& state) {
    WindowDesc d;
    d.title = "stand-ins bench";
    d.vsync = false;
    std::unique_ptr<Window> window = createSdlWindow(d);
    std::unique_ptr<RenderServer> gl = window ? createGlRenderer(*window) : nullptr;
    if (!gl) {
        state.SkipWithError("no window");
        return;
    }
    StandInGame game(int(state.range(0)), std::move(gl), window.get());
    if (!game.loaded) {
        state.SkipWithError("Game_Play did not load");
        return;
    }
    const double thread0 = cpuMs(CLOCK_THREAD_CPUTIME_ID), process0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) game.engine->frame();
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["main_thread_cpu_ms"] = (cpuMs(CLOCK_THREAD_CPUTIME_ID) - thread0) / frames;
    state.counters["process_cpu_ms"] = (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - process0) / frames;
    state.SetLabel(window->videoDriver());
}
BENCHMARK(BM_GameplayStandInsWindowed)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
