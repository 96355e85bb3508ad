// Navigation on a hunting-ground-sized map: a generated 512 x 512 m terrain (513 x 513 samples,
// 60 m of relief, a flat play area) with 300 box obstacles for rocks and trunks.
// Targets: crowd update 200 agents <= 0.5 ms, 1,000 agents <= 3 ms (1/30 s steps, herds of 10
// wandering round their home point like the animals do); 1,000 agents retargeted at once: no
// update above 3 ms, every path within 10 updates; bake cold <= 5 s, from cache <= 50 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <random>

#include "engine/backends/DetourNavigation.h"
#include "engine/core/Log.h"
#include "engine/terrain/HeightMap.h"

namespace {

using namespace ws;

const NavBakeInputs& hillInputs() {
    static const NavBakeInputs inputs = [] {
        HeightMapGenSettings g;
        g.resolutionX = g.resolutionZ = 513;
        g.size = {512, 60, 512};
        g.seed = 11;
        HeightMap map = HeightMap::generate(g);
        TerrainMesh mesh = map.buildMesh();
        NavBakeInputs in;
        in.addMesh(mesh.positions, mesh.indices, true);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(10, 502), size(0.4f, 2.5f), yaw(0, 360);
        for (int i = 0; i < 300; ++i) {
            float x = pos(rng), z = pos(rng), h = size(rng);
            in.addBox({x, map.worldHeight(x, z) + h * 0.5f, z}, {h * 0.6f, h, h * 0.6f}, Quat::euler(0, yaw(rng), 0));
        }
        return in;
    }();
    return inputs;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

std::string cacheFolder() {
    return (std::filesystem::path(WS_BINARY_DIR) / "bench-data" / "navigation").string();
}

void BM_NavBake512Cold(benchmark::State& state) {
    Log::setEcho(false);
    const NavBakeInputs& in = hillInputs();
    int polys = 0;
    for (auto _ : state) {
        auto nav = createDetourNavigation();
        NavBakeSettings s;
        s.threads = int(state.range(0));
        NavBakeResult r = nav->bake(in, s);
        if (!r.ok) state.SkipWithError("bake failed");
        polys = r.polygons;
    }
    state.counters["polygons"] = polys;
}
// Argument: build threads (0 = from the hardware, at most 8).
BENCHMARK(BM_NavBake512Cold)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_NavBake512FromCache(benchmark::State& state) {
    Log::setEcho(false);
    const NavBakeInputs& in = hillInputs();
    std::filesystem::remove_all(cacheFolder());
    createDetourNavigation()->bake(in, NavBakeSettings{}, cacheFolder());  // fills the cache
    size_t bytes = 0;
    for (auto _ : state) {
        auto nav = createDetourNavigation();
        NavBakeResult r = nav->bake(in, NavBakeSettings{}, cacheFolder());
        if (!r.ok || !r.fromCache) state.SkipWithError("cache missed");
        bytes = r.dataBytes;
    }
    state.counters["tile_bytes"] = double(bytes);
}
BENCHMARK(BM_NavBake512FromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Animal {
    NavAgentId id;
    Vec3 home;
};

// Herds of 10 round one random home point each, on the baked hills; empty when the bake fails.
std::vector<Animal> placeHerds(benchmark::State& state, NavigationServer& nav, int count, uint32_t seed,
                               const NavAgentParams& params) {
    std::vector<Animal> animals;
    if (!nav.bake(hillInputs(), NavBakeSettings{}, cacheFolder()).ok) {
        state.SkipWithError("bake failed");
        return animals;
    }
    nav.seedRandom(seed);
    Vec3 home;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) nav.randomPoint(home);
        Vec3 at;
        if (!nav.randomPointAround(home, 8, at)) at = home;
        animals.push_back({nav.addAgent(at, params), home});
    }
    return animals;
}

// An agent that arrives picks a new point within +-10 m of its herd's home.
void BM_NavCrowdUpdate(benchmark::State& state) {
    Log::setEcho(false);
    auto nav = createDetourNavigation();
    NavAgentParams p;
    p.speed = 4;
    p.stoppingDistance = 1;
    std::vector<Animal> animals = placeHerds(state, *nav, int(state.range(0)), 3, p);
    if (animals.empty()) return;
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> wander(-10, 10);
    auto retarget = [&] {
        for (Animal& a : animals)
            if (nav->remainingDistance(a.id) <= 1.0f)
                nav->setDestination(a.id, a.home + Vec3{wander(rng), 0, wander(rng)});
    };
    for (int i = 0; i < 60; ++i) {  // two seconds to spread out
        retarget();
        nav->update(1.0f / 30);
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 15 == 0) {
            state.PauseTiming();
            retarget();
            state.ResumeTiming();
        }
        nav->update(1.0f / 30);
    }
    int moving = 0;
    for (Animal& a : animals) moving += nav->agentState(a.id).velocity.length() > 0.2f ? 1 : 0;
    state.counters["moving"] = moving;
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// Planning alone: a full path across the map, the dearest search a destination can cost.
void BM_NavPlanLongPath(benchmark::State& state) {
    Log::setEcho(false);
    auto nav = createDetourNavigation();
    nav->bake(hillInputs(), NavBakeSettings{}, cacheFolder());
    Vec3 from, a, b;
    nav->nearestPoint({20, 30, 20}, {5, 60, 5}, from);
    nav->nearestPoint({490, 30, 490}, {5, 60, 5}, a);
    nav->nearestPoint({30, 30, 490}, {5, 60, 5}, b);
    bool flip = false;
    NavPath path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav->calculatePath(from, flip ? b : a, path));
        flip = !flip;
    }
    state.counters["path_m"] = path.length();
}
BENCHMARK(BM_NavPlanLongPath)->Unit(benchmark::kMicrosecond);

// A herd of 1,000 (100 herds of 10) all given new destinations 5-20 m away in the same frame, as
// when a shot startles them. Time per iteration is the whole episode; the counters are the
// dearest single update (the destinations included) and the updates until every agent holds
// its full path. Updates are timed in thread CPU time, so a busy machine's preemption does not
// count against them.
void BM_NavCrowdRetargetAll(benchmark::State& state) {
    Log::setEcho(false);
    auto nav = createDetourNavigation();
    NavAgentParams p;
    p.speed = 4;
    std::vector<Animal> animals = placeHerds(state, *nav, int(state.range(0)), 4, p);
    if (animals.empty()) return;
    std::vector<NavAgentId> ids;
    for (const Animal& a : animals) ids.push_back(a.id);
    for (int i = 0; i < 30; ++i) nav->update(1.0f / 30);
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> angle(0, 6.2831853f), reach(5, 20);
    double worstMs = 0;
    int worstUpdates = 0;
    int failed = 0;
    for (auto _ : state) {
        double t0 = threadCpuMs();
        for (NavAgentId id : ids) {
            float a = angle(rng), r = reach(rng);
            Vec3 at = nav->agentState(id).position;
            if (!nav->setDestination(id, at + Vec3{std::cos(a) * r, 0, std::sin(a) * r})) ++failed;
        }
        int updates = 0;
        for (;;) {
            nav->update(1.0f / 30);
            ++updates;
            worstMs = std::max(worstMs, threadCpuMs() - t0);
            bool all = true;
            for (NavAgentId id : ids) {
                NavAgentState st = nav->agentState(id);
                all = all && !st.pathPending;
            }
            if (all || updates >= 100) break;
            t0 = threadCpuMs();
        }
        worstUpdates = std::max(worstUpdates, updates);
    }
    int withPath = 0;
    for (NavAgentId id : ids) withPath += nav->agentState(id).hasPath ? 1 : 0;
    state.counters["max_update_ms"] = worstMs;
    state.counters["updates_to_all_paths"] = worstUpdates;
    state.counters["with_path"] = withPath;
    state.counters["refused"] = failed;
}
BENCHMARK(BM_NavCrowdRetargetAll)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
