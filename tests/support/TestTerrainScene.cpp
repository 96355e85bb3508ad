/*
 * Builds a repeatable outdoor scene on a render server: hilly terrain, sky, sun, fog, a batched
 * forest and a camera, with an optional label. The builder fills a height grid from seeded waves,
 * hands it to the terrain and reads it back through heightAt to stand the trees on the ground. The
 * returned struct keeps the handles, colours and heights for later calls. An optional
 * full-resolution mesh of the same ground sits on its own layer, and useFullResolutionTerrain
 * swaps the two through the camera's culling mask. The label is drawn by a separate call to
 * addOverlay.
 */
#include "tests/support/TestTerrainScene.h"

#include <cmath>
#include <random>

#include "engine/render/MeshBuilder.h"

namespace ws {
namespace {

// The colours are part of the mesh, so one plain material can draw bark and needles in a single
// batch. The top cone is turned 25 degrees, about half of a seventh of a turn, so its edges do not
// line up with those of the lower cone.
MeshData treeModel() {
    MeshBuilder b;
    const Color bark = Color::rgb8(101, 67, 33), needles = Color::rgb8(34, 96, 44), tips = Color::rgb8(52, 120, 58);
    b.append(MeshBuilder::cylinder(0.22f, 2.0f, 6, bark, false), Vec3{0, 1.0f, 0});
    b.append(MeshBuilder::cone(1.7f, 3.6f, 7, needles, false), Vec3{0, 1.5f, 0});
    b.append(MeshBuilder::cone(1.15f, 2.8f, 7, tips, false), Vec3{0, 3.3f, 0}, Quat::euler(0, 25, 0));
    return b.build();
}

}  // namespace

// Blends the four samples around the point, first along x on both rows and then along z. Points
// outside the grid take the height of the nearest edge.
float TestTerrainScene::heightAt(float x, float z) const {
    if (samples < 2) return 0;
    float fx = math::clamp(x / spacing, 0.0f, float(samples - 1)), fz = math::clamp(z / spacing, 0.0f, float(samples - 1));
    // The cell index stops at samples - 2 so that its right-hand neighbour exists. With 5 samples
    // 2 units apart, x = 8 gives fx = 4, cell 3 and tx = 1, which is exactly the last sample.
    int x0 = std::min(int(fx), samples - 2), z0 = std::min(int(fz), samples - 2);
    float tx = fx - float(x0), tz = fz - float(z0);
    auto h = [&](int i, int j) { return heights[size_t(j) * samples + i]; };
    float a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * tx;
    float b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * tx;
    return a + (b - a) * tz;
}

void TestTerrainScene::addOverlay(RenderServer& server) const {
    // labelRect is in units of a 1280 x 720 screen. On a 1920 x 1080 target both factors are 1.5,
    // so a left edge of 24 lands at 36.
    float sx = float(server.targetWidth()) / 1280.0f, sy = float(server.targetHeight()) / 720.0f;
    ScreenRect r{labelRect.x * sx, labelRect.y * sy, labelRect.width * sx, labelRect.height * sy};
    OverlayQuad panel;
    panel.rect = r;
    panel.color = Color{0.05f, 0.07f, 0.1f, 0.85f};
    server.drawQuad(panel);
    OverlayText t;
    t.text = label;
    // The text is inset by 14 units on each side, hence 28 off the width.
    t.rect = {r.x + 14 * sx, r.y, r.width - 28 * sx, r.height};
    t.pixelSize = 30.0f * sy;
    t.vAlign = VAlign::Middle;
    t.wrap = false;
    server.drawText(t);
}

void TestTerrainScene::useFullResolutionTerrain(RenderServer& server, bool on) const {
    const CameraDesc* c = server.camera(camera);
    if (!c) return;
    // Changes only the mask on a copy of the current settings, so a camera that has been moved
    // stays where it is. Turning the full terrain on without having built its copy leaves no
    // ground in view.
    CameraDesc d = *c;
    d.cullingMask = ~0u & ~(1u << (on ? kTerrainLayer : kFullTerrainLayer));
    server.setCamera(camera, d);
}

TestTerrainScene buildTestTerrainScene(RenderServer& server, const TestTerrainSceneOptions& o) {
    TestTerrainScene s;
    s.spacing = std::max(o.spacing, 0.1f);
    // Samples are cells plus one: a size of 100 at spacing 2 gives 51. At least two are kept, so
    // extent, a divisor below, is never zero.
    s.samples = std::max(int(std::lround(o.size / s.spacing)) + 1, 2);
    const int n = s.samples;
    // The phases and the trees draw from this one generator in turn, so an extra draw anywhere
    // shifts everything after it for the same seed.
    std::mt19937 rng(o.seed);
    std::uniform_real_distribution<float> phase(0.0f, 6.2831853f);
    float p[6];
    for (float& v : p) v = phase(rng);
    s.heights.resize(size_t(n) * n);
    const float extent = float(n - 1) * s.spacing;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float x = float(i) * s.spacing, z = float(j) * s.spacing;
            float h = 14.0f * std::sin(x * 0.011f + p[0]) * std::cos(z * 0.009f + p[1]) +
                      6.0f * std::sin(x * 0.029f + z * 0.021f + p[2]) + 2.5f * std::sin(x * 0.071f + p[3]) * std::sin(z * 0.063f + p[4]) +
                      0.6f * std::sin(x * 0.23f + z * 0.19f + p[5]);
            // Hills rise towards the far edges so the distance shows over the forest.
            float far = std::max(x, z) / extent;
            // The waves add at most 23.1 either way, so heights stay between -3.1 and 73.1, below
            // the camera at 95. The rise is 7.5 halfway out and 30 at the far edges.
            s.heights[size_t(j) * n + i] = 20.0f + h + 30.0f * far * far;
        }

    s.fogColor = Color{0.80f, 0.72f, 0.58f, 1.0f};
    s.skyTop = Color{0.16f, 0.36f, 0.78f, 1.0f};
    s.skyHorizon = Color{0.62f, 0.76f, 0.92f, 1.0f};

    MaterialDesc skyM;
    skyM.name = "test_sky";
    skyM.shader = ShaderKind::Sky;
    skyM.colors[kSkyTopColor] = s.skyTop;
    skyM.colors[kSkyHorizonColor] = s.skyHorizon;
    // The sky below the horizon takes the fog colour, so fogged ground in the distance runs into
    // it without a seam.
    skyM.colors[kSkyGroundColor] = s.fogColor;
    s.skyMaterial = server.createMaterial(skyM);
    server.setSky(s.skyMaterial);

    LightDesc sun;
    sun.direction = Vec3{0.4f, -0.8f, 0.45f};
    sun.color = Color{1.0f, 0.96f, 0.88f, 1.0f};
    sun.intensity = 1.0f;
    sun.ambient = Color{0.38f, 0.42f, 0.48f, 1.0f};
    server.setLight(sun);

    FogDesc fog;
    fog.enabled = o.fog;
    fog.mode = FogMode::ExponentialSquared;
    fog.density = 0.0042f;
    fog.color = s.fogColor;
    server.setFog(fog);

    MaterialDesc ground;
    ground.name = "test_ground";
    ground.color = Color::rgb8(78, 122, 52);
    s.terrainMaterial = server.createMaterial(ground);
    TerrainDesc td;
    td.heights = s.heights;
    td.width = n;
    td.length = n;
    td.spacing = s.spacing;
    td.chunkCells = 32;
    td.lodCount = 5;
    td.lodDistance = 40.0f;
    td.material = s.terrainMaterial;
    td.layer = TestTerrainScene::kTerrainLayer;
    s.terrain = server.createTerrain(td);

    if (o.fullResolutionCopy) {
        MeshData full = MeshBuilder::terrain(s.heights.data(), n, n, s.spacing);
        // The count is read before the mesh is moved into the server.
        s.fullTerrainTriangles = int64_t(full.triangleCount());
        InstanceDesc in;
        in.mesh = server.createMesh(std::move(full));
        in.material = s.terrainMaterial;
        in.layer = TestTerrainScene::kFullTerrainLayer;
        s.fullTerrain = server.createInstance(in);
    }

    MaterialDesc treeM;
    treeM.name = "test_tree";
    s.treeMaterial = server.createMaterial(treeM);
    s.treeMesh = server.createMesh(treeModel());
    BatchDesc forest;
    forest.mesh = s.treeMesh;
    forest.material = s.treeMaterial;
    // The margin of 8 keeps trees off the border; it needs terrain at least 16 units across.
    std::uniform_real_distribution<float> pos(8.0f, extent - 8.0f), yaw(0.0f, 360.0f), sc(0.8f, 1.5f);
    for (int t = 0; t < o.trees; ++t) {
        // These draws happen in the order written, and the yaw is the only draw inside the call
        // below, so the sequence does not depend on argument order.
        float x = pos(rng), z = pos(rng), k = sc(rng);
        // Sinking the trunk by 0.2 keeps its foot from showing above sloping ground.
        forest.worlds.push_back(Mat4::trs({x, s.heightAt(x, z) - 0.2f, z}, Quat::euler(0, yaw(rng), 0), {k, k, k}));
    }
    s.trees = server.createBatch(forest);

    CameraDesc cam;
    cam.position = Vec3{-30.0f, 95.0f, -30.0f};
    cam.rotation = Quat::euler(14.0f, 45.0f, 0.0f);
    cam.fieldOfView = 60.0f;
    cam.nearClip = 0.5f;
    cam.farClip = 1200.0f;
    cam.clearFlags = ClearFlags::Skybox;
    // Starts in the same state as useFullResolutionTerrain with on set to false.
    cam.cullingMask = ~0u & ~(1u << TestTerrainScene::kFullTerrainLayer);
    s.camera = server.createCamera(cam);

    if (o.label) {
        s.label = "Wildscope <color=#ffcc33>render</color> test";
        s.labelRect = {24, 24, 460, 60};
    }
    return s;
}

}  // namespace ws
