// What every render server does alike, run on the null server and on the GL renderer: ids, culling,
// visibility changes, the work a cull does when little changed, and instance and draw counts.
// The GL case needs a window (SDL offscreen, or x11 under Xvfb); without one it is skipped.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "backends/render/TestWindow.h"
#include "engine/backends/GlRenderer.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderServer.h"

namespace ws {
namespace {

// One window for the whole suite, opened on first use by a GL case.
std::unique_ptr<Window> g_window;
bool g_windowTried = false;

Window* sharedWindow() {
    if (!g_windowTried) {
        g_windowTried = true;
        g_window = test::openTestWindow("render contract");
    }
    return g_window.get();
}

struct ServerKind {
    const char* name;
    std::function<std::unique_ptr<RenderServer>()> make;
};

const ServerKind kKinds[] = {
    {"Null", [] { return createNullRenderServer(); }},
    {"Gl", []() -> std::unique_ptr<RenderServer> {
         Window* w = sharedWindow();
         return w ? createGlRenderer(*w) : nullptr;
     }},
};

class RenderServerContract : public testing::TestWithParam<ServerKind> {
protected:
    static void TearDownTestSuite() {
        g_window.reset();
        g_windowTried = false;
    }
    void SetUp() override {
        Log::clear();
        server = GetParam().make();
        if (!server) {
            std::string why;
            for (const auto& l : Log::lines()) why += "\n  " + l.text;
            GTEST_SKIP() << "no GL context on this machine" << why;
        }
        server->setTargetSize(1280, 720);
        cube = server->createMesh(MeshBuilder::box());
        mat = server->createMaterial({});
        CameraDesc c;  // at the origin looking along +z
        c.farClip = 100;
        c.clearFlags = ClearFlags::SolidColor;
        cam = server->createCamera(c);
    }
    InstanceId at(Vec3 p, int layer = 0, MaterialId m = {}) {
        InstanceDesc d;
        d.mesh = cube;
        d.material = m ? m : mat;
        d.world = Mat4::trs(p, Quat::identity(), Vec3::one());
        d.layer = layer;
        return server->createInstance(d);
    }
    void frame() {
        server->cull();
        server->render();
    }
    std::unique_ptr<RenderServer> server;
    MeshId cube;
    MaterialId mat;
    CameraId cam;
};

TEST_P(RenderServerContract, FreedIdsAreRefusedAndTheirSlotsReused) {
    InstanceId a = at({0, 0, 10});
    server->freeInstance(a);
    EXPECT_FALSE(server->instance(a));
    EXPECT_FALSE(server->setInstanceTransform(a, Mat4{}));
    EXPECT_EQ(Log::count(LogLevel::Warning, "render: no instance with id " + std::to_string(a.index())), 1);
    InstanceId b = at({0, 0, 10});
    EXPECT_EQ(b.index(), a.index());  // the slot comes back with a new generation
    EXPECT_NE(b, a);
    EXPECT_TRUE(server->instance(b));
    // Create-and-free rounds (scene loads) stay within the same slots.
    for (int round = 0; round < 5; ++round) {
        std::vector<InstanceId> ids;
        std::vector<CameraId> cams;
        for (int i = 0; i < 100; ++i) ids.push_back(at({float(i), 0, 20}));
        for (int i = 0; i < 3; ++i) cams.push_back(server->createCamera({}));
        frame();
        for (InstanceId id : ids) {
            EXPECT_LE(id.index(), 101u);
            server->freeInstance(id);
        }
        for (CameraId c : cams) {
            EXPECT_LE(c.index(), 4u);
            server->freeCamera(c);
        }
    }
    MeshId m = server->createMesh(MeshBuilder::box());
    server->freeMesh(m);
    EXPECT_FALSE(server->meshData(m));
    EXPECT_EQ(server->createMesh(MeshBuilder::box()).index(), m.index());
}

TEST_P(RenderServerContract, CullsByFrustumFarPlaneLayerMaskAndDistance) {
    InstanceId ahead = at({0, 0, 10}), behind = at({0, 0, -10}), left = at({-40, 0, 10}), far = at({0, 0, 150});
    InstanceId edge = at({0, 0, 100.4f});  // the box pokes through the far plane
    InstanceId layered = at({0, 0, 20}, 5), hidden = at({1, 0, 10});
    server->setInstanceVisible(hidden, false);
    frame();
    EXPECT_EQ(server->visibleInstances(cam), (std::vector<InstanceId>{ahead, edge, layered}));
    EXPECT_EQ(server->visibilityChanges().becameVisible, (std::vector<InstanceId>{ahead, edge, layered}));
    for (InstanceId id : {behind, left, far, hidden}) EXPECT_FALSE(server->isVisible(id));

    CameraDesc c = *server->camera(cam);
    c.cullingMask = ~(1u << 5);
    c.layerCullDistances[0] = 15;  // layer 0 only up to 15 m
    server->setCamera(cam, c);
    frame();
    EXPECT_EQ(server->visibleInstances(cam), (std::vector<InstanceId>{ahead}));
    EXPECT_EQ(server->visibilityChanges().becameInvisible, (std::vector<InstanceId>{edge, layered}));

    server->freeInstance(ahead);
    frame();
    EXPECT_TRUE(server->visibleInstances(cam).empty());
    EXPECT_EQ(server->visibilityChanges().becameInvisible, (std::vector<InstanceId>{ahead}));
}

TEST_P(RenderServerContract, CullingWorkFollowsWhatChanged) {
    std::vector<InstanceId> ids;
    for (int i = 0; i < 50; ++i) ids.push_back(at({float(i % 10) - 5, float(i / 10) - 2, 30}));
    frame();
    EXPECT_EQ(server->lastCullTests(), 50);
    EXPECT_EQ(server->stats().instancesVisible, 50);
    // Nothing moved and the camera kept still: nothing is tested again, and nothing changed.
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(server->lastCullTests(), 0);
        EXPECT_EQ(server->visibleInstances(cam).size(), 50u);
        EXPECT_TRUE(server->visibilityChanges().becameVisible.empty());
        EXPECT_TRUE(server->visibilityChanges().becameInvisible.empty());
    }
    // A camera described again the same way keeps its results.
    server->setCamera(cam, *server->camera(cam));
    frame();
    EXPECT_EQ(server->lastCullTests(), 0);
    server->setInstanceTransform(ids[7], Mat4::trs({0, 0, -30}, Quat::identity(), Vec3::one()));
    frame();
    EXPECT_EQ(server->lastCullTests(), 1);
    EXPECT_EQ(server->visibilityChanges().becameInvisible, (std::vector<InstanceId>{ids[7]}));
    EXPECT_EQ(server->stats().instancesVisible, 49);
    // A turned camera tests everything again.
    CameraDesc c = *server->camera(cam);
    c.rotation = Quat::euler(0, 180, 0);
    server->setCamera(cam, c);
    frame();
    EXPECT_EQ(server->lastCullTests(), 50);
    EXPECT_EQ(server->visibleInstances(cam), (std::vector<InstanceId>{ids[7]}));
}

TEST_P(RenderServerContract, CopiesOfAMaterialDrawInOneInstancedCall) {
    // Per-renderer copies of one material (same look, own id) share a draw; a changed copy does not.
    MaterialDesc bark;
    bark.name = "bark";
    bark.color = Color{0.4f, 0.3f, 0.2f, 1};
    for (int i = 0; i < 8; ++i) {
        MaterialDesc copy = bark;
        copy.name = "bark (Instance)";
        at({float(i) - 4, 0, 20}, 0, server->createMaterial(copy));
    }
    MaterialId odd = server->createMaterial(bark);
    at({0, 2, 20}, 0, odd);
    frame();
    EXPECT_EQ(server->stats().instancesVisible, 9);
    EXPECT_EQ(server->stats().drawCalls, 1);
    EXPECT_EQ(server->stats().triangles, 9 * 12);
    server->setMaterialColor(odd, Color{1, 0, 0, 1});
    frame();
    EXPECT_EQ(server->stats().drawCalls, 2);
    EXPECT_EQ(server->stats().triangles, 9 * 12);
}

INSTANTIATE_TEST_SUITE_P(Servers, RenderServerContract, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<ServerKind>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ws
