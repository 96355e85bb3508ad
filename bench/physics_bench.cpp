// Ray throughput of the Bullet physics server on a hunting-ground-sized scene: a 512 x 512 sample
// heightfield at 1 m with rolling hills and 500 standing capsules. The shot ray starts 1.7 m above
// the ground, runs near horizontal for 300 m and wants the nearest hit. Target: 200,000 rays/s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/backends/BulletPhysics.h"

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

}  // namespace
