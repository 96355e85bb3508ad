// Far meshes: which mesh a copy draws by its size on screen, how the server keeps and frees the
// far mesh, and how a model file brings one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderServer.h"

namespace ws {
namespace {

// Log lines of `level` holding `text`.
int logged(LogLevel level, const std::string& text) {
    int n = 0;
    for (const auto& l : Log::lines()) n += l.level == level && l.text.find(text) != std::string::npos;
    return n;
}

class MeshLodTest : public testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        server = createNullRenderServer();
        near = server->createMesh(MeshBuilder::sphere(1, 16, 8));
        far = server->createMesh(MeshBuilder::box());
    }
    std::unique_ptr<RenderServer> server;
    MeshId near, far;
};

TEST_F(MeshLodTest, TheFarMeshDrawsWhenTheSphereCoversLessThanItsShare) {
    const float focal60 = 1.0f / std::tan(30.0f * math::kDeg2Rad);
    const float focal10 = 1.0f / std::tan(5.0f * math::kDeg2Rad);
    // Radius 1 round a point 2 m above the mesh origin, far under a tenth of the view's height:
    // at 60 degrees that is past 17.3 m, a ten degree scope pushes it to 114 m.
    ASSERT_TRUE(server->setMeshLod(near, {far, 0.1f, {0, 2, 0}, 1.0f}));
    struct Case {
        const char* what;
        float distance;  // of the mesh origin, along +z from the eye
        float scale;
        float focal;
        bool far;
    };
    const Case cases[] = {
        {"close", 10, 1, focal60, false},
        {"just inside", 17.2f, 1, focal60, false},
        {"just past", 17.4f, 1, focal60, true},
        {"twice as big", 30, 2, focal60, false},
        {"twice as big, farther", 36, 2, focal60, true},
        {"through the scope", 100, 1, focal10, false},
        {"past the scope's reach", 120, 1, focal10, true},
    };
    for (const Case& c : cases) {
        const Mat4 world = Mat4::trs({0, -2 * c.scale, c.distance}, Quat::euler(0, 40, 0), Vec3::one() * c.scale);
        EXPECT_EQ(server->meshAt(near, world, Vec3::zero(), c.focal), c.far ? far : near) << c.what;
    }
    // A mesh without a level of detail draws itself at any size; so does a bad id.
    EXPECT_EQ(server->meshAt(far, Mat4::trs({0, 0, 1e4f}, Quat::identity(), Vec3::one()), Vec3::zero(), focal60), far);
    // Without a far mesh a small copy draws nothing.
    ASSERT_TRUE(server->setMeshLod(near, {{}, 0.1f, {0, 2, 0}, 1.0f}));
    EXPECT_FALSE(server->meshAt(near, Mat4::trs({0, 0, 50}, Quat::identity(), Vec3::one()), Vec3::zero(), focal60));
    EXPECT_FALSE(server->meshData(far)) << "the far mesh it had went with it";
}

TEST_F(MeshLodTest, BadLevelsAreRefusedAndTheFarMeshGoesWithItsMesh) {
    const MeshId other = server->createMesh(MeshBuilder::box());
    ASSERT_TRUE(server->setMeshLod(other, {{}, 0.2f, {}, 1}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        MeshLod lod;
    };
    const Case refused[] = {
        {"itself", {near, 0.1f, {}, 1}},
        {"a far mesh with a level of its own", {other, 0.1f, {}, 1}},
        {"a negative share", {far, -0.1f, {}, 1}},
        {"more than the view", {far, 1.5f, {}, 1}},
        {"no radius", {far, 0.1f, {}, 0}},
        {"a NaN radius", {far, 0.1f, {}, nan}},
        {"a NaN centre", {far, 0.1f, {nan, 0, 0}, 1}},
    };
    for (const Case& c : refused) {
        Log::clear();
        EXPECT_FALSE(server->setMeshLod(near, c.lod)) << c.what;
        EXPECT_EQ(logged(LogLevel::Warning, "level of detail refused"), 1) << c.what;
        EXPECT_FALSE(server->meshLod(near)) << c.what;
    }
    EXPECT_FALSE(server->setMeshLod(MeshId{}, {far, 0.1f, {}, 1}));

    ASSERT_TRUE(server->setMeshLod(near, {far, 0.1f, {}, 1}));
    ASSERT_NE(server->meshLod(near), nullptr);
    EXPECT_EQ(server->meshLod(near)->far, far);
    // A new far mesh replaces the old one, which is freed.
    const MeshId far2 = server->createMesh(MeshBuilder::box({2, 2, 2}));
    ASSERT_TRUE(server->setMeshLod(near, {far2, 0.1f, {}, 1}));
    EXPECT_FALSE(server->meshData(far));
    // Freed on its own, the far mesh leaves the full mesh drawing.
    const Mat4 distant = Mat4::trs({0, 0, 500}, Quat::identity(), Vec3::one());
    EXPECT_EQ(server->meshAt(near, distant, Vec3::zero(), 1.7f), far2);
    server->freeMesh(far2);
    EXPECT_EQ(server->meshAt(near, distant, Vec3::zero(), 1.7f), near);
    // Freeing a mesh frees the far mesh it owns.
    const MeshId far3 = server->createMesh(MeshBuilder::box());
    ASSERT_TRUE(server->setMeshLod(near, {far3, 0.1f, {}, 1}));
    const size_t before = server->liveObjects().meshes;
    server->freeMesh(near);
    EXPECT_EQ(server->liveObjects().meshes, before - 2);
    EXPECT_FALSE(server->meshData(far3));
}

TEST_F(MeshLodTest, ModelFilesBringTheirFarMeshToTheServer) {
    struct Case {
        const char* what;
        const char* json;
        bool has;           // a far mesh is read
        bool drawsFar;      // with parts of its own
        const char* error;  // logged, or ""
    };
    const Case cases[] = {
        {"none", R"({"parts": [{"shape": "box"}]})", false, false, ""},
        {"whole", R"({"parts": [{"shape": "sphere"}], "far": {"below": 0.05, "centre": [0, 1, 0], "radius": 2,
            "parts": [{"shape": "box"}]}})", true, true, ""},
        {"nothing far away", R"({"parts": [{"shape": "sphere"}], "far": {"below": 0.05, "radius": 2, "parts": []}})", true, false, ""},
        {"no share", R"({"parts": [{"shape": "box"}], "far": {"radius": 2, "parts": []}})", false, false, "\"far\" needs"},
        {"no parts", R"({"parts": [{"shape": "box"}], "far": {"below": 0.05, "radius": 2}})", false, false, "\"far\" needs"},
        {"a bad centre", R"({"parts": [{"shape": "box"}], "far": {"below": 0.05, "radius": 2, "centre": [1], "parts": []}})",
         false, false, "\"far\" needs"},
        {"a bad far part", R"({"parts": [{"shape": "box"}], "far": {"below": 0.05, "radius": 2, "parts": [{"shape": "teapot"}]}})",
         true, false, "deer.json: far.parts[0]: unknown shape 'teapot'"},
    };
    for (const Case& c : cases) {
        Log::clear();
        DataParseResult doc = parseJson(c.json);
        ASSERT_TRUE(doc.ok) << c.what;
        Mesh m;
        m.setData(Mesh::fromModel(doc.data, "deer.json"));
        m.setFar(Mesh::farFromModel(doc.data, "deer.json"));
        EXPECT_EQ(m.far().has_value(), c.has) << c.what;
        if (*c.error) EXPECT_EQ(logged(LogLevel::Error, c.error), 1) << c.what;
        else EXPECT_TRUE(Log::lines().empty()) << c.what;

        const size_t before = server->liveObjects().meshes;
        const MeshId id = m.serverId(*server);
        ASSERT_TRUE(id) << c.what;
        EXPECT_EQ(server->liveObjects().meshes, before + 1 + (c.drawsFar ? 1 : 0)) << c.what;
        const MeshLod* lod = server->meshLod(id);
        ASSERT_EQ(lod != nullptr, c.has) << c.what;
        if (!lod) continue;
        EXPECT_EQ(bool(lod->far), c.drawsFar) << c.what;
        EXPECT_EQ(lod->below, 0.05f) << c.what;
        EXPECT_EQ(lod->radius, 2.0f) << c.what;
    }
}

TEST_F(MeshLodTest, ChangedFarMeshesReachTheServerAndARemovedOneIsFreed) {
    Mesh m;
    m.setData(MeshBuilder::sphere());
    m.setFar(Mesh::Far{MeshBuilder::box(), 0.1f, {}, 1});
    const MeshId id = m.serverId(*server);
    const MeshId farId = server->meshLod(id)->far;
    ASSERT_TRUE(server->meshData(farId));
    m.setFar(Mesh::Far{MeshBuilder::box({3, 3, 3}), 0.2f, {}, 1});
    EXPECT_EQ(m.serverId(*server), id);
    EXPECT_EQ(server->meshLod(id)->far, farId) << "updated in place";
    EXPECT_EQ(server->meshLod(id)->below, 0.2f);
    EXPECT_NEAR(server->meshBounds(farId).extents.x, 1.5f, 1e-5f);
    m.setFar(std::nullopt);
    m.serverId(*server);
    EXPECT_FALSE(server->meshLod(id));
    EXPECT_FALSE(server->meshData(farId));
}

}  // namespace
}  // namespace ws
