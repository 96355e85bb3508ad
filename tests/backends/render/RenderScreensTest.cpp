// Screenshot tests of the GL renderer on Mesa. They open a window through SDL (x11 under Xvfb
// when DISPLAY is set, SDL's offscreen driver otherwise), draw known scenes and check pixels.
// WS_TEST_GLES=1 asks for an OpenGL ES 3.0 context. Skipped when no GL context can be had.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/backends/GlRenderer.h"
#include "backends/render/TestWindow.h"
#include "engine/backends/SdlWindow.h"
#include "engine/backends/TrueTypeFont.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/scene/EngineTypes.h"
#include "engine/ui/UiModule.h"
#include "engine/render/MeshBuilder.h"
#include "tests/support/TestTerrainScene.h"

namespace ws {
namespace {

struct Rgb {
    int r, g, b;
};

// One window serves the whole suite and each test gets its own renderer on it. frame() or a direct
// readPixels fills last, and px, mean and the colour checks read from there, so nothing may be
// sampled before one of them has run.
class RenderScreens : public testing::Test {
protected:
    // Holds a plain pointer because it has to outlive the single tests; TearDownTestSuite frees
    // it. It stays null when no window could be opened, which SetUp turns into a skip.
    static void SetUpTestSuite() { s_window = test::openTestWindow("render screens").release(); }
    static void TearDownTestSuite() {
        delete s_window;
        s_window = nullptr;
    }
    void SetUp() override {
        if (!s_window) GTEST_SKIP() << "no window or GL context on this machine";
        renderer = createGlRenderer(*s_window);
        ASSERT_TRUE(renderer) << "GL renderer did not start";
        std::printf("GL_RENDERER: %s (%s, %s)\n", renderer->rendererName().c_str(), s_window->videoDriver().c_str(),
                    s_window->isGles() ? "ES 3.0" : "GL 3.3 core");
        RecordProperty("gl_renderer", renderer->rendererName());
    }
    // Culls, draws and reads back one frame (after a warm-up frame).
    ImageData frame(const std::function<void()>& overlay = {}) {
        for (int i = 0; i < 2; ++i) {
            // Overlay commands are cleared and queued again for each pass, so the picture read
            // back holds the overlay once.
            renderer->clearOverlay();
            if (overlay) overlay();
            renderer->cull();
            renderer->render();
            // Read before present(): once the buffers are swapped, the content of the back buffer
            // is undefined in GL.
            if (i == 1) {
                EXPECT_TRUE(renderer->readPixels(last));
            }
            s_window->present();
        }
        return last;
    }
    void save(const std::string& name) {
        std::filesystem::create_directories(std::string(WS_BINARY_DIR) + "/screens");
        // The name carries the context kind and the video driver, so runs on different setups
        // don't overwrite each other's pictures.
        std::string suffix = s_window->isGles() ? "_es" : "";
        std::string path = std::string(WS_BINARY_DIR) + "/screens/" + name + suffix + "_" + s_window->videoDriver() + ".png";
        ImageData img = last;
        renderer->saveScreenshot(path);
    }
    Rgb px(int x, int y) const {
        // Four bytes a pixel, rows from the top: (5, 5) in a 1280 wide picture starts at (5 * 1280
        // + 5) * 4 = 25620. Coordinates aren't checked and must lie inside last.
        const uint8_t* p = &last.rgba[(size_t(y) * last.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Mean colour of a box.
    Rgb mean(int x0, int y0, int x1, int y1) const {
        // x1 and y1 are left out. The box must hold at least one pixel, or the division by n below
        // fails.
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = px(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        return {int(r / n), int(g / n), int(b / n)};
    }
    static int to8(float v) { return int(std::lround(v * 255)); }
    // Each channel has to be within tol by itself; a large miss in one isn't evened out by the
    // others.
    static bool near(Rgb a, Color c, int tol) {
        return std::abs(a.r - to8(c.r)) <= tol && std::abs(a.g - to8(c.g)) <= tol && std::abs(a.b - to8(c.b)) <= tol;
    }

    // An engine drawing through the renderer, with a main camera at the origin clearing to black.
    struct ComponentScene {
        // Declared before engine, which is built from it, so the registry is destroyed after the
        // engine.
        TypeRegistry types;
        std::unique_ptr<Engine> engine;
        RenderModule* module = nullptr;
    };
    void startComponentScene(ComponentScene& w, const char* name) {
        registerEngineTypes(w.types);
        w.engine = std::make_unique<Engine>(w.types);
        w.engine->setFixedFrameStep(1.0 / 60);
        // The renderer moves into the module, which leaves the fixture's renderer null. From here
        // on a test draws with engine->frame() and reads through module->server(); frame() and
        // save() of the fixture can't be used.
        w.module = w.engine->addModule(std::make_unique<RenderModule>(std::move(renderer), s_window));
        w.engine->newScene(name);
        SceneObject* cam = w.engine->createObject("Main Camera");
        cam->setTag("MainCamera");
        auto* c = cam->addComponent<Camera>();
        c->clearFlags = ClearFlags::SolidColor;
        c->backgroundColor = Color{0, 0, 0, 1};
    }

    static Window* s_window;
    std::unique_ptr<RenderServer> renderer;
    ImageData last;
};

Window* RenderScreens::s_window = nullptr;

TEST_F(RenderScreens, TestSceneShowsSkyForestFogAndText) {
    TestTerrainScene scene = buildTestTerrainScene(*renderer);
    frame([&] { scene.addOverlay(*renderer); });
    save("test_scene");
    ASSERT_EQ(last.width, s_window->drawableWidth());
    ASSERT_EQ(last.height, s_window->drawableHeight());
    // The sample boxes below are given in pixels of a 1280 by 720 picture, so any other size ends
    // the test here.
    ASSERT_EQ(last.width, 1280);
    ASSERT_EQ(last.height, 720);
    const RenderStats& st = renderer->stats();
    EXPECT_LE(st.drawCalls, 20);
    EXPECT_LE(st.triangles, 150000);

    // Not blank: plenty of distinct colours.
    std::set<int> colours;
    for (int y = 0; y < 720; y += 7)
        for (int x = 0; x < 1280; x += 7) {
            Rgb c = px(x, y);
            // Keeps the top five bits of each channel, so 200 and 207 both count as 25 and slight
            // shading differences add few colours.
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        }
    EXPECT_GT(colours.size(), 200u);

    // Sky on top (a flipped read-back would put ground here), blue and brighter towards the horizon.
    Rgb top = mean(600, 100, 680, 110), higher = mean(600, 4, 680, 12);
    EXPECT_GT(top.b, top.r + 40);
    EXPECT_GT(top.b, higher.b - 5);
    EXPECT_GT(top.r, higher.r);
    // Near ground at the bottom: lit green with trees.
    Rgb ground = mean(560, 640, 720, 700);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b + 20);
    // Far terrain just under the skyline is almost the fog colour.
    Rgb distance = mean(560, 262, 720, 282);
    EXPECT_TRUE(near(distance, scene.fogColor, 24)) << distance.r << "," << distance.g << "," << distance.b;

    // The label: dark panel, white glyph pixels in the first word, yellow ones in "render".
    int white = 0, yellow = 0, dark = 0;
    // The area is 440 by 50, 22000 pixels, so the dark limit of 10000 asks for nearly half of it.
    // The white and yellow counts are split at about x = 170 to tell the white first word from the
    // yellow one.
    for (int y = 30; y < 80; ++y)
        for (int x = 30; x < 470; ++x) {
            Rgb c = px(x, y);
            if (c.r > 220 && c.g > 220 && c.b > 220 && x < 175) ++white;
            if (c.r > 220 && c.g > 170 && c.b < 110 && x > 170 && x < 270) ++yellow;
            if (c.r < 50 && c.g < 50 && c.b < 60) ++dark;
        }
    EXPECT_GT(white, 150);
    EXPECT_GT(yellow, 80);
    EXPECT_GT(dark, 10000);
    // No glyphs leak outside the panel.
    Rgb right = mean(500, 30, 600, 80);
    EXPECT_GT(right.b, right.r + 40);
}

TEST_F(RenderScreens, WithoutFogTheDistanceKeepsItsOwnColours) {
    TestTerrainSceneOptions o;
    o.fog = false;
    o.label = false;
    TestTerrainScene scene = buildTestTerrainScene(*renderer, o);
    frame();
    save("test_scene_no_fog");
    Rgb distance = mean(560, 262, 720, 282);
    // The same patch as in the fog test. There it must lie within 24 of the fog colour, here more
    // than 40 away in some channel, so one picture can't pass both.
    EXPECT_FALSE(near(distance, scene.fogColor, 40)) << distance.r << "," << distance.g << "," << distance.b;
    EXPECT_GT(distance.g, distance.b);
}

TEST_F(RenderScreens, FullResolutionTerrainLooksLikeTheChunkedOne) {
    TestTerrainSceneOptions o;
    o.fullResolutionCopy = true;
    o.label = false;
    TestTerrainScene scene = buildTestTerrainScene(*renderer, o);
    ImageData chunked = frame();
    scene.useFullResolutionTerrain(*renderer, true);
    ImageData full = frame();
    // Shows that the switch took effect: the chunked scene is held to 150000 triangles in the
    // first test.
    EXPECT_GT(renderer->stats().triangles, 500000);
    // Coarse levels only far away: the pictures differ little on average.
    long diff = 0;
    // Green alone stands for brightness: i + 1 is the green byte of each pixel. The limit below is
    // a mean of 6 levels out of 255 per pixel.
    for (size_t i = 0; i < full.rgba.size(); i += 4) diff += std::abs(int(full.rgba[i + 1]) - int(chunked.rgba[i + 1]));
    EXPECT_LT(double(diff) / double(full.rgba.size() / 4), 6.0);
}

TEST_F(RenderScreens, LoweredRenderScaleKeepsThePictureAndTheOverlaySharp) {
    TestTerrainSceneOptions o;
    o.label = false;
    buildTestTerrainScene(*renderer, o);
    ImageData full = frame();
    renderer->setRenderScale(0.5f);
    auto bar = [&] {
        OverlayQuad q;
        q.rect = {100, 100, 1, 40};  // one pixel wide: a blurred copy would smear it
        q.color = {1, 0, 1, 1};
        renderer->drawQuad(q);
    };
    ImageData half = frame(bar);
    save("render_scale_half");
    // The read-back keeps the window's size whatever the render scale, which also lets the loop
    // index both pictures alike.
    ASSERT_EQ(half.width, full.width);
    ASSERT_EQ(half.height, full.height);
    long diff = 0;
    // The bar is only in the second picture, but its 40 of 921600 pixels shift the mean by about
    // 0.01 at the most.
    for (size_t i = 0; i < full.rgba.size(); i += 4) diff += std::abs(int(full.rgba[i + 1]) - int(half.rgba[i + 1]));
    EXPECT_LT(double(diff) / double(full.rgba.size() / 4), 12.0);  // the same view, only softer
    EXPECT_TRUE(near(px(100, 120), {1, 0, 1, 1}, 8));
    // Two columns over, the bar's colour must be gone, so the overlay is drawn at full size and
    // not scaled with the scene.
    EXPECT_FALSE(near(px(102, 120), {1, 0, 1, 1}, 60));
    renderer->setRenderScale(1.0f);
}

TEST_F(RenderScreens, OverlayFillsClipsAndMeshes) {
    CameraDesc c;
    c.clearFlags = ClearFlags::SolidColor;
    c.backgroundColor = Color{0, 0, 0, 1};
    c.position = {0, 0, -5};
    renderer->createCamera(c);
    MaterialDesc red;
    red.shader = ShaderKind::Unlit;
    red.color = Color{1, 0, 0, 1};
    InstanceDesc box;
    box.mesh = renderer->createMesh(MeshBuilder::box({2, 2, 2}));
    box.material = renderer->createMaterial(red);
    renderer->createInstance(box);
    // Transparent green quad over the right half of the box, in front of it.
    MaterialDesc glass;
    glass.shader = ShaderKind::Transparent;
    glass.color = Color{0, 1, 0, 0.5f};
    glass.doubleSided = true;
    InstanceDesc pane;
    pane.mesh = renderer->createMesh(MeshBuilder::plane({1, 2}));
    pane.material = renderer->createMaterial(glass);
    // The pane is 1 wide and centred on x = 0.5, covering 0 to 1, and at z = -1.5 it stands half a
    // metre before the box's front face at -1.
    pane.world = Mat4::trs({0.5f, 0, -1.5f}, Quat::euler(-90, 0, 0), Vec3::one());
    renderer->createInstance(pane);
    LineDesc l;
    l.points = {{-3, -1.8f, 0}, {3, -1.8f, 0}};
    l.startWidth = l.endWidth = 0.2f;
    l.startColor = l.endColor = Color{0, 0, 1, 1};
    renderer->createLine(l);
    frame([&] {
        OverlayQuad q;
        q.rect = {20, 20, 200, 100};
        q.color = Color{1, 1, 0, 1};
        q.filled = true;
        // Half of a width of 200 from x = 20 puts the edge at 120: the check at 60 falls in the
        // filled part, the one at 180 in the empty one.
        q.fill = {OverlayFillMethod::Horizontal, 0.5f, 0, true};
        renderer->drawQuad(q);
        OverlayQuad r;
        r.rect = {300, 20, 200, 200};
        r.color = Color{0, 1, 1, 1};
        // Cuts r down to x 300 to 400 and y 20 to 70, so the checks at (450, 40) and (350, 100)
        // lie inside the quad but outside the clip.
        ScreenRect clip{300, 20, 100, 50};
        renderer->drawQuad(r, &clip);
        OverlayText t;
        t.text = "<size=60>Big</size> small";
        t.rect = {20, 400, 600, 100};
        t.pixelSize = 20;
        renderer->drawText(t);
    });
    save("overlay_meshes");
    auto is = [&](int x, int y, Rgb want) {
        Rgb c = px(x, y);
        return std::abs(c.r - want.r) < 30 && std::abs(c.g - want.g) < 30 && std::abs(c.b - want.b) < 30;
    };
    EXPECT_TRUE(is(60, 70, {255, 255, 0}));   // filled half
    EXPECT_TRUE(is(180, 70, {0, 0, 0}));      // empty half
    EXPECT_TRUE(is(350, 40, {0, 255, 255}));  // inside the clip
    EXPECT_TRUE(is(450, 40, {0, 0, 0}));
    EXPECT_TRUE(is(350, 100, {0, 0, 0}));
    EXPECT_TRUE(is(610, 360, {255, 0, 0}));   // box, left of centre
    EXPECT_TRUE(is(680, 360, {128, 128, 0})); // box seen through the half-transparent pane
    EXPECT_TRUE(is(640, 584, {0, 0, 255}));  // line along the bottom
    EXPECT_TRUE(is(640, 620, {0, 0, 0}));
    int tall = 0;
    for (int y = 400; y < 470; ++y)
        for (int x = 20; x < 120; ++x) tall += px(x, y).r > 200 ? 1 : 0;
    EXPECT_GT(tall, 600);  // "Big" at 60 px
}

TEST_F(RenderScreens, ScreenshotRoundTripsThroughTextureLoading) {
    CameraDesc c;
    c.clearFlags = ClearFlags::SolidColor;
    c.backgroundColor = Color{0.2f, 0.4f, 0.6f, 1};
    renderer->createCamera(c);
    frame();
    std::string path = std::string(WS_BINARY_DIR) + "/screens/roundtrip.png";
    std::filesystem::create_directories(std::string(WS_BINARY_DIR) + "/screens");
    ASSERT_TRUE(renderer->saveScreenshot(path));
    TextureId t = renderer->loadTexture(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(renderer->textureSize(t), (Vec2{1280, 720}));
    // From the drawn frame: 0.2 * 255 = 51 for red and 0.6 * 255 = 153 for blue.
    Rgb p = px(5, 5);
    EXPECT_NEAR(p.r, 51, 2);
    EXPECT_NEAR(p.b, 153, 2);
    Log::clear();
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the load reads them.
    std::ofstream(std::string(WS_BINARY_DIR) + "/screens/broken.png") << "not a picture";
    EXPECT_FALSE(renderer->loadTexture(std::string(WS_BINARY_DIR) + "/screens/broken.png"));
    EXPECT_EQ(Log::lines().size(), 1u);
}

TEST_F(RenderScreens, SceneComponentsDrawThroughTheRenderModule) {
    ComponentScene w;
    startComponentScene(w, "Components");
    Engine& engine = *w.engine;
    RenderModule* module = w.module;
    Mesh cube;
    MeshData box;
    Mesh::primitive("cube", box);
    cube.setData(box);
    Material red;
    red.shader = ShaderKind::Unlit;
    red.color = Color{1, 0, 0, 1};
    SceneObject* o = engine.createObject("Cube");
    o->transform().setPosition({0, 0, 4});
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = Ref<Mesh>(&cube);
    r->setSharedMaterial(&red);
    std::string path = std::string(WS_BINARY_DIR) + "/screens/components.png";
    std::filesystem::create_directories(std::string(WS_BINARY_DIR) + "/screens");
    engine.frame();
    // The request is served by the next engine frame, so lastScreenshotSaved() means something
    // only after that.
    module->requestScreenshot(path);
    engine.frame();
    ASSERT_TRUE(module->lastScreenshotSaved());
    ASSERT_TRUE(module->server().readPixels(last));
    EXPECT_TRUE(r->isVisible());
    Rgb centre = px(640, 360), corner = px(20, 20);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(corner.r, 30);
}

TEST_F(RenderScreens, SmallCopiesDrawTheirFarMeshInstancedWithOwnMaterialCopies) {
    // Twenty renderers of one mesh, each with its own copy of the material: the ten close ones
    // draw the red sphere, the ten far ones its green far box, one instanced call each.
    ComponentScene w;
    startComponentScene(w, "Far meshes");
    Engine& engine = *w.engine;
    RenderModule* module = w.module;
    Mesh animal;
    animal.setData(MeshBuilder::sphere(1, 16, 8, Color{1, 0, 0, 1}));
    animal.setFar(Mesh::Far{MeshBuilder::box(Vec3::one(), Color{0, 1, 0, 1}), 0.1f, {}, 1});
    Material skin;
    skin.shader = ShaderKind::Unlit;
    for (int i = 0; i < 20; ++i) {
        SceneObject* o = engine.createObject("Animal");
        const bool close = i < 10;
        // Both rows are centred on the view: i = 5 and i = 15 have x = 0, which puts one sphere
        // and one box on column 640, where the pixels are read.
        o->transform().setPosition(close ? Vec3{1.2f * float(i - 5), -2, 6} : Vec3{1.5f * float(i - 15), 0, 80});
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = Ref<Mesh>(&animal);
        r->setSharedMaterial(&skin);
        // material() hands out the renderer's own copy, so the twenty renderers have twenty
        // materials. Two draw calls below mean that batching goes by the look and not by the id.
        ASSERT_NE(r->material(), &skin) << "a copy of its own";
    }
    engine.frame();
    engine.frame();
    ASSERT_TRUE(module->server().readPixels(last));
    const RenderStats& st = module->server().stats();
    EXPECT_EQ(st.drawCalls, 2);
    // Ten full spheres and ten far boxes of 12 triangles; a far copy drawn with the near mesh
    // would raise the sum.
    EXPECT_EQ(st.triangles, int64_t(10 * animal.data().triangleCount() + 10 * 12));
    // The spheres sit 2 m down at 6 m: with a vertical view of 60 degrees that is 2 / 6 * 360 /
    // tan(30 degrees) = 208 rows below the centre.
    const Rgb farBox = px(640, 360), closeSphere = px(640, 360 + 208);
    EXPECT_GT(farBox.g, 200);
    EXPECT_LT(farBox.r, 30);
    EXPECT_GT(closeSphere.r, 200);
    EXPECT_LT(closeSphere.g, 30);
}

TEST_F(RenderScreens, MainMenuScene) {
    std::string content = std::string(WS_BINARY_DIR) + "/content";
    // Built content comes first, then the source tree; with the scene in neither, the test is
    // skipped.
    if (!std::filesystem::exists(content + "/scenes/MainMenu.json")) content = std::string(WS_SOURCE_DIR) + "/content";
    if (!std::filesystem::exists(content + "/scenes/MainMenu.json")) GTEST_SKIP() << "no main menu scene";
    TypeRegistry types;
    registerEngineTypes(types);
    Engine engine(types);
    engine.setFixedFrameStep(1.0 / 60);
    engine.setContentDir(content);
    Input::state().setScreenSize({float(s_window->drawableWidth()), float(s_window->drawableHeight())});
    engine.addModule(std::make_unique<UiModule>());
    auto* module = engine.addModule(std::make_unique<RenderModule>(std::move(renderer), s_window));
    // Game components are not in this registry; the loader names them and goes on.
    engine.loadSceneNow("MainMenu");
    engine.frames(3);
    std::filesystem::create_directories(std::string(WS_BINARY_DIR) + "/screens");
    module->requestScreenshot(std::string(WS_BINARY_DIR) + "/screens/main_menu" + (s_window->isGles() ? "_es" : "") + ".png");
    engine.frame();
    EXPECT_TRUE(module->lastScreenshotSaved());
    ASSERT_TRUE(module->server().readPixels(last));
    std::set<int> colours;
    for (int y = 0; y < last.height; y += 5)
        for (int x = 0; x < last.width; x += 5) {
            Rgb c = px(x, y);
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        }
    EXPECT_GT(colours.size(), 8u);
    EXPECT_GT(module->server().stats().overlayCommands, 5);
}

// Uses no fixture: the null server measures with the font's metrics, so this runs without a window
// or GL context.
TEST(TrueTypeFont, DejaVuMetricsMatchTheFont) {
    auto font = TrueTypeFont::load(kDefaultFontPath);
    ASSERT_TRUE(font);
    auto server = createNullRenderServer();
    server->setFontMetrics(font);
    Vec2 size = server->measureText("Hello, tracker! 0123", 40);
    EXPECT_NEAR(size.x, 345, 8);  // about 347 px when drawn
    EXPECT_NEAR(size.y, font->lineHeight(40), 1e-3f);
    EXPECT_GT(size.x, server->measureText("Hello", 40).x * 3);
    GlyphBitmap g = font->rasterize('A', 40);
    EXPECT_GT(g.width, 15);
    EXPECT_LT(g.offsetY, -20);  // above the baseline
    // A space yields a glyph without pixels, which callers have to accept; a missing file yields
    // no font at all.
    EXPECT_TRUE(font->rasterize(' ', 40).coverage.empty());
    EXPECT_FALSE(TrueTypeFont::load("/nonexistent.ttf"));
}

}  // namespace
}  // namespace ws
