/*
 * Checks generated meshes straight from their index and vertex arrays: winding, normals, bounds
 * and triangle counts. The shared helper derives a face normal from index order and compares it
 * with an inside point the test picks. Open surfaces work too, because the plane and the terrain
 * get a point below them. The terrain test uses one tilted height grid twice, as a whole mesh and
 * as chunks with levels, so both results follow from the same slope.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"

namespace ws {
namespace {

// Every triangle of a convex primitive must face away from its inside point, and stored normals
// must agree with the face they belong to.
void expectOutward(const MeshData& m, Vec3 inside, const char* name) {
    // A failed ASSERT returns from this helper only, and the calling test goes on. The
    // multiple-of-three check keeps i + 2 in range below.
    ASSERT_FALSE(m.indices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        Vec3 fn = cross(b - a, c - a);
        // A triangle without area has no direction to test, so it is passed over.
        if (fn.sqrLength() < 1e-12f) continue;
        Vec3 centroid = (a + b + c) / 3.0f;
        EXPECT_GT(dot(fn, centroid - inside), 0) << name << " triangle " << i / 3;
        // Only the first corner's normal is compared, and the small negative limit lets it be
        // square to the face.
        EXPECT_GT(dot(fn, m.normals[m.indices[i]]), -1e-4f) << name << " normal of triangle " << i / 3;
    }
}

TEST(MeshBuilder, PrimitivesFaceOutwardWithExpectedBounds) {
    struct Case {
        const char* name;
        MeshData mesh;
        Vec3 inside;
        Bounds bounds;
    };
    // Extents are half sizes: a 2 by 4 by 6 box gives 1, 2, 3. The capsule's height of 2 includes
    // its caps. The cone stands on y = 0, so its inside point is raised to 0.5.
    Case cases[] = {
        {"box", MeshBuilder::box({2, 4, 6}), {}, {{0, 0, 0}, {1, 2, 3}}},
        {"sphere", MeshBuilder::sphere(0.5f, 12, 8), {}, {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}},
        {"capsule", MeshBuilder::capsule(0.5f, 2.0f, 12, 6), {}, {{0, 0, 0}, {0.5f, 1.0f, 0.5f}}},
        {"cylinder", MeshBuilder::cylinder(0.5f, 2.0f, 12), {}, {{0, 0, 0}, {0.5f, 1.0f, 0.5f}}},
        {"cone", MeshBuilder::cone(1.0f, 3.0f, 16), {0, 0.5f, 0}, {{0, 1.5f, 0}, {1.0f, 1.5f, 1.0f}}},
    };
    for (Case& c : cases) {
        expectOutward(c.mesh, c.inside, c.name);
        Bounds b = c.mesh.bounds();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b.center[k], c.bounds.center[k], 1e-3f) << c.name;
            // Faceted round shapes may fall slightly inside their nominal radius.
            EXPECT_NEAR(b.extents[k], c.bounds.extents[k], 0.05f) << c.name;
        }
        std::string problem;
        EXPECT_TRUE(c.mesh.validate(&problem)) << c.name << ": " << problem;
    }
    MeshData p = MeshBuilder::plane({10, 10}, 4);
    // 4 by 4 cells of two triangles each make 32.
    EXPECT_EQ(p.triangleCount(), 32u);
    expectOutward(p, {0, -1, 0}, "plane");
}

TEST(MeshBuilder, AppendTransformsPositionsNormalsAndTints) {
    MeshBuilder b;
    // A unit box scaled by 2 along x has a half width of 1 there.
    b.append(MeshBuilder::box({1, 1, 1}, Color{1, 1, 1, 1}), Vec3{10, 0, 0}, Quat::identity(), Vec3{2, 1, 1}, Color{1, 0, 0, 1});
    // A mirrored copy must keep its faces outward.
    b.append(MeshBuilder::box(), Vec3{-10, 0, 0}, Quat::identity(), Vec3{-1, 1, 1});
    MeshData m = b.build();
    // build() hands the mesh over and leaves the builder empty.
    EXPECT_TRUE(b.mesh().positions.empty());
    ASSERT_EQ(m.vertexCount(), 48u);
    // The first box owns the first 24 vertices and 36 indices, which is also why the loop below
    // changes centre at index 36.
    Bounds first = MeshData{std::vector<Vec3>(m.positions.begin(), m.positions.begin() + 24)}.bounds();
    EXPECT_NEAR(first.center.x, 10, 1e-4f);
    EXPECT_NEAR(first.extents.x, 1, 1e-4f);
    EXPECT_EQ(m.colors[0], (Color{1, 0, 0, 1}));
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], bb = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        Vec3 centre = i < 36 ? Vec3{10, 0, 0} : Vec3{-10, 0, 0};
        EXPECT_GT(dot(cross(bb - a, c - a), (a + bb + c) / 3.0f - centre), 0) << "triangle " << i / 3;
        EXPECT_GT(dot(m.normals[m.indices[i]], (a + bb + c) / 3.0f - centre), 0) << "normal " << i / 3;
    }
}

TEST(MeshBuilder, TerrainChunksCoverTheGridWithHalvingLevels) {
    const int n = 65;
    std::vector<float> h(size_t(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) h[size_t(z) * n + x] = float(x) * 0.1f + float(z) * 0.05f;
    MeshData whole = MeshBuilder::terrain(h.data(), n, n, 2.0f);
    EXPECT_EQ(whole.triangleCount(), size_t(64 * 64 * 2));
    // 64 cells of spacing 2 span 128, so half is 64.
    EXPECT_NEAR(whole.bounds().extents.x, 64.0f, 1e-4f);
    expectOutward(whole, {64, -100, 64}, "terrain");

    // 64 cells in chunks of 16 make 4 per axis. Chunk 5 is column 1, row 1, spanning 32 to 64 with
    // its centre at 48.
    TerrainChunks c = MeshBuilder::terrainChunks(h.data(), n, n, 2.0f, 16, 3);
    ASSERT_EQ(c.chunksX, 4);
    ASSERT_EQ(c.chunksZ, 4);
    ASSERT_EQ(c.chunks.size(), 16u);
    const TerrainChunkMesh& k = c.chunks[5];
    ASSERT_EQ(k.lods.size(), 3u);
    // Grid triangles halve per axis each level; skirts add two triangles per edge cell.
    for (int lod = 0; lod < 3; ++lod) {
        // Level 0 has 16 cells a side: 512 grid and 128 skirt triangles. Level 2 has 4: 32 and 32.
        int cells = 16 >> lod;
        EXPECT_EQ(k.lods[size_t(lod)].triangleCount(), size_t(cells * cells * 2 + 4 * cells * 2)) << lod;
    }
    EXPECT_NEAR(k.bounds.center.x, 48.0f, 1e-4f);
    EXPECT_NEAR(k.bounds.center.z, 48.0f, 1e-4f);
    // Heights of every level lie on the grid: the plane x*0.05 + z*0.025 (spacing 2).
    const auto& pts = k.lods[2].positions;
    // Four cells a side need 5 by 5 grid vertices, stored before the skirt.
    ASSERT_GT(pts.size(), 25u);
    for (size_t i = 0; i < 25; ++i) EXPECT_NEAR(pts[i].y, pts[i].x * 0.05f + pts[i].z * 0.025f, 1e-4f);
    // Skirt vertices hang below their edge vertex.
    for (size_t i = 25; i < pts.size(); ++i) EXPECT_LT(pts[i].y, pts[i].x * 0.05f + pts[i].z * 0.025f - 1.0f);
    EXPECT_TRUE(MeshBuilder::terrainChunks(nullptr, 0, 0, 1, 16, 2).chunks.empty());
}

}  // namespace
}  // namespace ws
