#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/terrain/HeightMap.h"
#include "engine/terrain/HeightMapCache.h"

namespace ws {
namespace {

// 3 x 3 samples over 10 x 10 m, 20 m tall, corner at (100, 5, 200).
HeightMap knownMap() {
    return HeightMap(3, 3, {0.0f, 0.5f, 1.0f,   // z = 0
                            0.0f, 0.5f, 1.0f,   // z = 5
                            0.5f, 0.5f, 0.5f},  // z = 10
                     {10, 20, 10}, {100, 5, 200});
}

TEST(HeightMap, SamplesHeightBilinearlyAndClampsOutside) {
    HeightMap m = knownMap();
    struct Case {
        float x, z, metres;
    } cases[] = {
        {100, 200, 0},        // corner sample
        {105, 200, 10},       // sample (1, 0)
        {110, 205, 20},       // sample (2, 1)
        {102.5f, 200, 5},     // halfway along x
        {107.5f, 207.5f, 12.5f},  // centre of cell (1..2, 1..2): mean of 10, 20, 10, 10
        {90, 190, 0},         // before the corner: clamps to sample (0, 0)
        {200, 200, 20},       // past the far x edge: clamps to sample (2, 0)
        {110, 300, 10},       // past the far z edge
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(m.sampleHeight({c.x, 999, c.z}), c.metres, 1e-4f) << c.x << "," << c.z;
        EXPECT_NEAR(m.worldHeight(c.x, c.z), c.metres + 5, 1e-4f);
    }
    EXPECT_NEAR(m.interpolatedHeight(0.25f, 0.0f), 5.0f, 1e-4f);
    EXPECT_NEAR(m.interpolatedHeight(NAN, 0.0f), 0.0f, 1e-4f);  // non-finite reads the corner
    EXPECT_TRUE(m.contains({110, 0, 210}));
    EXPECT_FALSE(m.contains({110.1f, 0, 210}));
    EXPECT_FLOAT_EQ(m.minWorldHeight(), 5);
    EXPECT_FLOAT_EQ(m.maxWorldHeight(), 25);
}

TEST(HeightMap, NormalsFollowTheSlope) {
    // A ramp along x: 8 m of rise over 16 m of run, flat along z.
    HeightMap ramp(5, 5, {16, 8, 16});
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x) ramp.setSample(x, z, float(x) / 4.0f);
    Vec3 expected = Vec3{-0.5f, 1, 0}.normalized();
    for (float u : {0.0f, 0.3f, 0.5f, 0.99f, 1.0f})
        for (float v : {0.0f, 0.6f, 1.0f}) {
            Vec3 n = ramp.interpolatedNormal(u, v);
            EXPECT_NEAR(n.x, expected.x, 1e-4f);
            EXPECT_NEAR(n.y, expected.y, 1e-4f);
            EXPECT_NEAR(n.z, expected.z, 1e-4f);
        }
    EXPECT_NEAR(ramp.steepness(0.5f, 0.5f), std::atan(0.5f) * 57.29578f, 1e-3f);

    // Between a flat sample and a slope the normal blends and stays a unit vector.
    HeightMap m = knownMap();
    Vec3 n = m.interpolatedNormal(0.75f, 0.75f);
    EXPECT_NEAR(n.length(), 1.0f, 1e-5f);
    EXPECT_GT(n.y, 0);
    EXPECT_EQ(HeightMap(4, 4, {8, 3, 8}).interpolatedNormal(0.4f, 0.7f), Vec3::up());
}

// 8 m of rise along x on a 5 x 5 map.
void raiseRampAlongX(HeightMap& m) {
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x) m.setSample(x, z, float(x) / 4.0f);
}

TEST(HeightMap, NormalsReadBeforeAnEditFollowTheEdit) {
    // Read the flat ground first, then change what the normal depends on: the next read must see it.
    struct Case {
        const char* edit;
        void (*apply)(HeightMap&);
        Vec3 expected;
    } cases[] = {
        {"ramp raised along x", raiseRampAlongX, Vec3{-0.5f, 1, 0}.normalized()},
        {"ramp, read, then stretched to twice the run",
         [](HeightMap& m) {
             raiseRampAlongX(m);
             (void)m.interpolatedNormal(0.5f, 0.5f);
             m.setSize({32, 8, 16});
         },
         Vec3{-0.25f, 1, 0}.normalized()},
    };
    for (const Case& c : cases) {
        HeightMap m(5, 5, {16, 8, 16});
        EXPECT_EQ(m.interpolatedNormal(0.5f, 0.5f), Vec3::up()) << c.edit;
        c.apply(m);
        const Vec3 n = m.interpolatedNormal(0.5f, 0.5f);
        EXPECT_NEAR(n.x, c.expected.x, 1e-4f) << c.edit;
        EXPECT_NEAR(n.y, c.expected.y, 1e-4f) << c.edit;
        EXPECT_NEAR(n.z, c.expected.z, 1e-4f) << c.edit;
        // A copy made after the reads answers the same.
        const HeightMap copy = m;
        EXPECT_EQ(copy.interpolatedNormal(0.3f, 0.8f), m.interpolatedNormal(0.3f, 0.8f)) << c.edit;
    }
}

TEST(HeightMap, MeshIsWoundUpwardAndCoversTheGrid) {
    HeightMapGenSettings g;
    g.resolutionX = 9;
    g.resolutionZ = 7;
    g.size = {80, 30, 60};
    HeightMap m = HeightMap::generate(g, {-40, 2, -30});
    TerrainMesh mesh = m.buildMesh();
    ASSERT_EQ(mesh.positions.size(), 9u * 7u);
    ASSERT_EQ(mesh.triangleCount(), 8u * 6u * 2u);
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        Vec3 a = mesh.positions[mesh.indices[t * 3]], b = mesh.positions[mesh.indices[t * 3 + 1]],
             c = mesh.positions[mesh.indices[t * 3 + 2]];
        ASSERT_GT(cross(b - a, c - a).y, 0) << "triangle " << t;
    }
    EXPECT_EQ(mesh.positions.front(), Vec3(-40, m.worldHeight(-40, -30), -30));
    EXPECT_NEAR(mesh.positions.back().x, 40, 1e-4f);
    EXPECT_NEAR(mesh.positions.back().z, 30, 1e-4f);
    EXPECT_EQ(mesh.uvs.back(), Vec2(1, 1));

    // Every third sample, the far edge kept: x 0 3 6 8, z 0 3 6.
    TerrainMesh coarse = m.buildMesh(3, false);
    EXPECT_EQ(coarse.positions.size(), 4u * 3u);
    EXPECT_EQ(coarse.triangleCount(), 3u * 2u * 2u);
    EXPECT_NEAR(coarse.positions.back().x, 80, 1e-4f);  // local space
}

TEST(HeightMap, GeneratorIsSeededAndFlattensThePlayArea) {
    HeightMapGenSettings g;
    g.resolutionX = g.resolutionZ = 129;
    g.size = {512, 60, 512};
    HeightMap a = HeightMap::generate(g), b = HeightMap::generate(g);
    EXPECT_EQ(a.samples(), b.samples());
    g.seed = 2;
    HeightMap c = HeightMap::generate(g);
    EXPECT_NE(a.samples(), c.samples());

    float lo = 1, hi = 0;
    for (float h : a.samples()) {
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.3f);  // real hills

    // Mean slope inside the play area against the rest of the map.
    float inside = 0, outside = 0;
    int ni = 0, no = 0;
    for (float u = 0.02f; u < 1; u += 0.04f)
        for (float v = 0.02f; v < 1; v += 0.04f) {
            float d = std::hypot(u - 0.5f, v - 0.5f);
            if (d < 0.15f) {
                inside += a.steepness(u, v);
                ++ni;
            } else if (d > 0.35f) {
                outside += a.steepness(u, v);
                ++no;
            }
        }
    EXPECT_LT(inside / float(ni), 0.25f * outside / float(no));
    EXPECT_NEAR(a.interpolatedHeight(0.5f, 0.5f) / 60.0f, g.playAreaHeight, 0.06f);
}

TEST(HeightMap, BadInputIsLoggedAndMadeSafe) {
    Log::clear();
    HeightMap tiny(1, 0, {10, 10, 10});
    EXPECT_EQ(tiny.resolutionX(), 2);
    EXPECT_EQ(tiny.resolutionZ(), 2);
    EXPECT_EQ(Log::count(LogLevel::Error, "HeightMap: resolution x 1 is below 2; using 2"), 1);

    HeightMap wrong(3, 3, std::vector<float>(4, 0.5f), {10, 10, 10});
    EXPECT_EQ(Log::count(LogLevel::Error, "HeightMap: 4 heights given for a 3 x 3 grid; using a flat map"), 1);
    EXPECT_EQ(wrong.sample(1, 1), 0.0f);

    HeightMap clamped(2, 2, {-1.0f, 2.0f, NAN, 0.5f}, {10, 10, 10});
    EXPECT_EQ(clamped.samples(), (std::vector<float>{0, 1, 0, 0.5f}));
    clamped.setSample(5, 5, 1);  // ignored
    EXPECT_EQ(clamped.sample(99, -3), 1.0f);  // indices clamp to sample (1, 0)
}

TEST(HeightMapCache, SameSettingsAreGeneratedOnceAndOthersAgain) {
    HeightMapCache::clear();
    HeightMapGenSettings g;
    g.resolutionX = g.resolutionZ = 33;
    g.seed = 7;
    size_t before = HeightMapCache::generatedCount();
    HeightMap a = HeightMapCache::get(g);
    HeightMap b = HeightMapCache::get(g);
    EXPECT_EQ(HeightMapCache::generatedCount(), before + 1);
    EXPECT_EQ(a.samples(), HeightMap::generate(g).samples());
    EXPECT_EQ(b.samples(), a.samples());
    g.seed = 8;
    EXPECT_NE(HeightMapCache::get(g).samples(), a.samples());
    g.seed = 7;
    g.octaves = 3;
    HeightMapCache::get(g);
    EXPECT_EQ(HeightMapCache::generatedCount(), before + 3);
}

}  // namespace
}  // namespace ws
