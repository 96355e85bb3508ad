// The peer-engine workload on this engine's own scene objects: a 512 m height field (257 x 257
// samples, 4 octaves of 140 m noise, 30 m of relief) with its collider and a baked navigation
// mesh; N capsule animals wandering round their homes on planned paths through character
// controllers, each snapped to the ground by one downward ray a step and carrying a 10.5 m
// awareness trigger on the ignore-raycast layer that counts animals coming and going; R extra
// 300 m rays a step. Fixed 50 Hz, one physics step a frame, 150 warm-up frames, 500 measured.
// Reported time: median milliseconds per frame. Goal: <= 1.0 ms at N = 200, <= 5.5 ms at 1,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/backends/BulletPhysics.h"
#include "engine/backends/DetourNavigation.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/terrain/Terrain.h"

namespace {

using namespace ws;

constexpr int kAnimalLayer = 8;
constexpr std::uint32_t kGroundMask = 1u << 0;

struct Counts {
    long paths = 0, failed = 0, enters = 0, exits = 0;
};
Counts gCounts;

// Wanders: every 3-8 s a point in a 20 m disk round home, a planned path, 4 m/s along it.
class PeerAnimal : public Component {
public:
    Vec3 home{};
    uint32_t seed = 1;

    void onStart() override {
        m_rng.seed(seed);
        m_controller = object().getComponent<CharacterController>();
        m_nextPick = uniform(0, 3);
    }
    void onPhysicsStep() override {
        const float dt = Time::deltaTime();
        m_clock += dt;
        Vec3 at = transform().position();
        if (m_clock >= m_nextPick) {
            m_nextPick = m_clock + uniform(3, 8);
            float r = 20 * std::sqrt(uniform(0, 1)), a = uniform(0, 6.2831853f);
            Vec3 goal = home + Vec3{std::cos(a) * r, 0, std::sin(a) * r};
            NavPath path;
            if (NavigationModule::current()->server().calculatePath(at, goal, path) && path.corners.size() >= 2) {
                ++gCounts.paths;
                m_corners = std::move(path.corners);
                m_next = 1;
            } else {
                ++gCounts.failed;
            }
        }
        if (m_next < m_corners.size()) {
            Vec3 to = m_corners[m_next] - at;
            to.y = 0;
            float left = to.length(), step = 4 * dt;
            if (left <= step) ++m_next;
            if (left > 1e-4f) m_controller->move(to * (std::min(step, left) / left));
        }
        // Snap to the ground; the pose is written only when the height changed.
        Vec3 p = transform().position();
        RaycastHit hit;
        if (Physics::raycast(p + Vec3{0, 3, 0}, {0, -1, 0}, hit, 10, kGroundMask) && std::abs(hit.point.y - p.y) > 1e-3f)
            transform().setPosition({p.x, hit.point.y, p.z});
    }
    static void reflect(TypeBuilder<PeerAnimal>&) {}

private:
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }
    std::mt19937 m_rng;
    CharacterController* m_controller = nullptr;
    std::vector<Vec3> m_corners;
    size_t m_next = 0;
    float m_clock = 0, m_nextPick = 0;
};

// Counts animals entering and leaving the awareness sphere it sits beside.
class Awareness : public Component {
public:
    void onTriggerEnter(Collider& other) override {
        if (dynamic_cast<CharacterController*>(&other)) ++gCounts.enters;
    }
    void onTriggerExit(Collider& other) override {
        if (dynamic_cast<CharacterController*>(&other)) ++gCounts.exits;
    }
    static void reflect(TypeBuilder<Awareness>&) {}
};

// R rays a step from random points 1.7 m above the ground in random horizontal directions.
class RayStorm : public Component {
public:
    int rays = 0;
    const Terrain* terrain = nullptr;
    void onPhysicsStep() override {
        std::uniform_real_distribution<float> pos(-230, 230), angle(0, 6.2831853f);
        for (int i = 0; i < rays; ++i) {
            Vec3 from{pos(m_rng), 0, pos(m_rng)};
            from.y = terrain->worldHeight(from) + 1.7f;
            float a = angle(m_rng);
            RaycastHit hit;
            benchmark::DoNotOptimize(Physics::raycast(from, {std::cos(a), 0, std::sin(a)}, hit, 300));
        }
    }
    static void reflect(TypeBuilder<RayStorm>&) {}

private:
    std::mt19937 m_rng{77};
};

void BM_PeerWorkload(benchmark::State& state) {
    Log::setEcho(false);
    const int animals = int(state.range(0));
    const int rays = int(state.range(1));
    TypeRegistry types;
    registerEngineTypes(types);
    types.add<PeerAnimal>("PeerAnimal");
    types.add<Awareness>("Awareness");
    types.add<RayStorm>("RayStorm");
    Engine engine(types);
    engine.setFixedFrameStep(0.02);
    engine.addModule(std::make_unique<PhysicsModule>(createBulletPhysics()));
    auto* nav = engine.addModule(std::make_unique<NavigationModule>(
        createDetourNavigation(), (std::filesystem::path(WS_BINARY_DIR) / "bench-data" / "peer-navigation").string()));
    NavBakeSettings bake;
    bake.agentRadius = 0.4f;
    bake.agentHeight = 1.8f;
    bake.agentMaxSlope = 45;
    nav->setBakeSettings(bake);
    engine.newScene("Peer");
    // Awareness spheres sense animals only, as the peer's do (its static ground and its other
    // triggers never pair with them).
    Physics::ignoreLayerCollision(Physics::kIgnoreRaycastLayer, 0);
    Physics::ignoreLayerCollision(Physics::kIgnoreRaycastLayer, Physics::kIgnoreRaycastLayer);
    // The animals slide against each other only; the downward ray keeps them on the ground.
    Physics::ignoreLayerCollision(kAnimalLayer, 0);

    SceneObject* ground = engine.createObject("Terrain");
    ground->transform().setPosition({-256, 0, -256});
    auto* terrain = ground->addComponent<Terrain>();
    terrain->seed = 5;
    terrain->resolution = 257;
    terrain->size = {512, 30, 512};
    terrain->octaves = 4;
    terrain->featureSize = 140;
    terrain->baseHeight = 0;
    terrain->hillHeight = 1;
    terrain->playAreaRadius = 0;
    terrain->regenerate();
    ground->addComponent<TerrainCollider>();
    if (!nav->bakeScene().ok) {
        state.SkipWithError("bake failed");
        return;
    }

    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> spread(-230, 230);
    for (int i = 0; i < animals; ++i) {
        Vec3 at{spread(rng), 0, spread(rng)};
        at.y = terrain->worldHeight(at);
        SceneObject* body = engine.createObject("Animal" + std::to_string(i));
        body->setLayer(kAnimalLayer);
        body->transform().setPosition(at);
        auto* cc = body->addComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->center = {0, 0.9f, 0};
        auto* brain = body->addComponent<PeerAnimal>();
        brain->home = at;
        brain->seed = uint32_t(i + 1);
        SceneObject* sense = engine.createObject("Awareness", body);
        sense->setLayer(Physics::kIgnoreRaycastLayer);
        auto* sphere = sense->addComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 10.5f;
        sense->addComponent<Awareness>();
    }
    auto* storm = engine.createObject("Rays")->addComponent<RayStorm>();
    storm->rays = rays;
    storm->terrain = terrain;

    for (int i = 0; i < 150; ++i) engine.frame();
    gCounts = {};
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames, cpu;
    auto threadCpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    for (auto _ : state) {
        frames.clear();
        cpu.clear();
        for (int i = 0; i < 500; ++i) {
            auto t0 = Clock::now();
            double c0 = threadCpu();
            engine.frame();
            cpu.push_back(threadCpu() - c0);
            frames.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        }
        std::sort(frames.begin(), frames.end());
        std::sort(cpu.begin(), cpu.end());
        state.SetIterationTime(frames[frames.size() / 2]);
    }
    // The same median in thread CPU time: what the frame costs when the core is not shared.
    state.counters["cpu_ms_median"] = cpu.empty() ? 0 : cpu[cpu.size() / 2] * 1e3;
    state.counters["paths"] = double(gCounts.paths);
    state.counters["failed_plans"] = double(gCounts.failed);
    state.counters["enters"] = double(gCounts.enters);
    state.counters["exits"] = double(gCounts.exits);
}
BENCHMARK(BM_PeerWorkload)
    ->ArgsProduct({{15, 200, 1000}, {0, 50}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
