/*
 * Runs the engine on a null render server and reads back what the render components gave it. Most
 * fixture tests change a component, run engine->frame() and then look up the server's copy through
 * the id the module holds. Two paths do not wait for a frame: disabling a renderer frees its
 * instance at once, and drawUi() fills the overlay directly. The fixture's camera starts at the
 * origin looking along +z, so a positive z puts an object in front of it. The plain Material and
 * Mesh tests need no engine.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/EngineTypes.h"
#include "engine/ui/UiModule.h"

namespace ws {
namespace {

// Counts the visibility callbacks on its object, so a test can tell a single change from a state
// reported again in each frame.
struct VisibilityProbe : Component {
    int visible = 0, invisible = 0;
    void onBecameVisible() override { ++visible; }
    void onBecameInvisible() override { ++invisible; }
};

class RenderComponentsTest : public testing::Test {
protected:
    // The types are registered before the engine is built on the registry, and the render module
    // is in place before the scene and its camera are created.
    RenderComponentsTest() {
        Log::clear();
        registerEngineTypes(types);
        types.add<VisibilityProbe>("VisibilityProbe");
        engine = std::make_unique<Engine>(types);
        // A fixed step makes simulated time independent of the machine: 30 frames are half a
        // second.
        engine->setFixedFrameStep(1.0 / 60);
        // The engine takes ownership of the module, and the fixture keeps a plain pointer for
        // looking up ids.
        module = engine->addModule(std::make_unique<RenderModule>(createNullRenderServer()));
        engine->newScene("Test");
        SceneObject* camObj = engine->createObject("Main Camera");
        camObj->setTag("MainCamera");
        camera = camObj->addComponent<Camera>();
        cube = std::make_unique<Mesh>();
        MeshData box;
        Mesh::primitive("cube", box);
        cube->setData(box);
        shared = std::make_unique<Material>();
        shared->setName("bark");
        shared->setColor("_TintColor", Color{0.5f, 0.5f, 0.5f, 1});
    }
    // The settings are reached through static calls, so values left by one test would otherwise
    // show up in the next.
    ~RenderComponentsTest() override { RenderSettings::reset(); }
    // All boxes share one mesh and one material, so a test that wants a material of its own must
    // call material() or set another.
    MeshRenderer* box(const char* name, Vec3 at) {
        SceneObject* o = engine->createObject(name);
        o->transform().setPosition(at);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = Ref<Mesh>(cube.get());
        r->setSharedMaterial(shared.get());
        return r;
    }
    // Declared before the engine, so it is destroyed after it.
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    RenderModule* module = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<Mesh> cube;
    std::unique_ptr<Material> shared;
};

TEST_F(RenderComponentsTest, RenderersBecomeVisibleAndInvisible) {
    MeshRenderer* r = box("Deer", {0, 0, 10});
    auto* probe = r->object().addComponent<VisibilityProbe>();
    engine->frame();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(probe->visible, 1);
    EXPECT_EQ(Camera::main(), camera);

    // Behind the camera, which still looks along +z.
    r->transform().setPosition({0, 0, -10});
    engine->frame();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(probe->invisible, 1);
    engine->frame();
    EXPECT_EQ(probe->invisible, 1);  // raised once, on the change

    // Back in view, then hidden by the camera's per-layer distance on layer 10.
    r->transform().setPosition({0, 0, 20});
    r->object().setLayer(10);
    engine->frame();
    EXPECT_EQ(probe->visible, 2);
    // One entry per layer. The object stands at z = 20, past the 15 set for its layer, so it
    // leaves view without moving.
    std::vector<float> d(32, 0.0f);
    d[10] = 15;
    camera->setLayerCullDistances(d);
    engine->frame();
    EXPECT_EQ(probe->invisible, 2);
    // Switched-off renderers and cameras are not visible.
    camera->setLayerCullDistances({});
    r->setEnabled(false);
    engine->frame();
    EXPECT_FALSE(r->isVisible());
    r->setEnabled(true);
    // The object is still on layer 10, and clearing that bit alone must hide it even though the
    // renderer is enabled again.
    camera->cullingMask = ~(1 << 10);
    engine->frame();
    EXPECT_FALSE(r->isVisible());
}

TEST_F(RenderComponentsTest, RenderersPushWhatChangedAndLeaveTheServerWhenDisabled) {
    std::vector<MeshRenderer*> rs;
    // Five columns and four rows at z = 15, small enough that all 20 fit in the view.
    for (int i = 0; i < 20; ++i) rs.push_back(box("Rock", {float(i % 5) * 2 - 4, float(i / 5) - 2, 15}));
    engine->frame();
    RenderServer& s = module->server();
    EXPECT_EQ(s.stats().instancesVisible, 20);
    engine->frame();
    // The server keeps its culling results between frames and tests again only what changed, so
    // one moved rock costs one test below.
    EXPECT_EQ(s.lastCullTests(), 0);  // nothing moved, the camera stayed
    rs[3]->transform().setPosition({0, 0, -15});
    engine->frame();
    EXPECT_EQ(s.lastCullTests(), 1);
    EXPECT_FALSE(rs[3]->isVisible());
    // A new layer alone, a mesh set on the filter, and a new shared material all reach the server.
    rs[4]->object().setLayer(7);
    SceneObject* filtered = engine->createObject("Filtered");
    filtered->transform().setPosition({0, 0, 12});
    // This renderer has no mesh, yet the server already holds an instance for it. The filter
    // supplies the mesh later, and the same renderer must then become visible.
    auto* fr = filtered->addComponent<MeshRenderer>();
    auto* filter = filtered->addComponent<MeshFilter>();
    engine->frame();
    EXPECT_EQ(s.instance(module->instanceOf(*rs[4]))->layer, 7);
    EXPECT_FALSE(s.instance(module->instanceOf(*fr))->visible);  // nothing to draw yet
    filter->setMesh(cube.get());
    // This material lives only as long as the test body, so the renderer using it has to be given
    // another before the end.
    Material other;
    rs[5]->setSharedMaterial(&other);
    engine->frame();
    EXPECT_TRUE(fr->isVisible());
    EXPECT_EQ(s.instance(module->instanceOf(*rs[5]))->material, other.serverId(s));
    // Disabled: its instance is freed and its object hears it left the view; enabled: back again.
    auto* probe = rs[0]->object().addComponent<VisibilityProbe>();
    // The id is kept because the module forgets it on disabling. Both the module's lookup and the
    // server's lookup of the old id must fail before another frame runs.
    InstanceId old = module->instanceOf(*rs[0]);
    rs[0]->setEnabled(false);
    EXPECT_FALSE(module->instanceOf(*rs[0]));
    EXPECT_FALSE(s.instance(old));
    engine->frame();
    EXPECT_EQ(probe->invisible, 1);
    rs[0]->setEnabled(true);
    engine->frame();
    EXPECT_EQ(probe->visible, 1);
    EXPECT_TRUE(rs[0]->isVisible());
    // Puts the fixture's material back so the renderer does not keep pointing at the local one
    // after it is gone.
    rs[5]->setSharedMaterial(shared.get());
}

// Renderers leaving and joining move each other around the module's lists; whatever the order,
// after each pass every enabled renderer's instance shows where its object is now.
TEST_F(RenderComponentsTest, MovesReachTheServerWhileRenderersComeAndGo) {
    // The fixed seed makes a failure come back at the same step. Taking the remainder by hand also
    // gives the same picks with any standard library, which the standard distributions do not
    // promise.
    std::mt19937 rng(5);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::vector<MeshRenderer*> rs;
    for (int i = 0; i < 12; ++i) {
        MeshRenderer* r = box("Animal", {float(i) * 2 - 12, 0, 20});
        rs.push_back(r);
        // The child has its own renderer, so moving the parent must also update an instance whose
        // own local position never changed.
        SceneObject* part = engine->createObject("Part", &r->object());
        part->transform().setLocalPosition({0, 1, 0});
        rs.push_back(part->addComponent<MeshRenderer>());
        rs.back()->mesh = Ref<Mesh>(cube.get());
    }
    // Two renderers on one object need separate instances, and one may be off while the other is
    // on. This makes 25 renderers in all.
    rs.push_back(rs[0]->object().addComponent<MeshRenderer>());  // a second one on the same object
    rs.back()->mesh = Ref<Mesh>(cube.get());
    RenderServer& s = module->server();
    for (int step = 0; step < 300; ++step) {
        // One to four changes are made before each frame, so several joins, leaves and moves can
        // meet in a single pass.
        for (int k = pick(4); k >= 0; --k) {
            MeshRenderer* r = rs[size_t(pick(int(rs.size())))];
            switch (pick(4)) {
                case 0: r->setEnabled(!r->enabled()); break;
                case 1: r->object().setLayer(pick(3)); break;
                // Covers two of the four picks, so about half of the changes are moves.
                default: r->transform().setPosition({float(pick(30)) - 15, float(pick(5)), 20}); break;
            }
        }
        engine->frame();
        for (size_t i = 0; i < rs.size(); ++i) {
            const InstanceDesc* d = s.instance(module->instanceOf(*rs[i]));
            // A disabled renderer has an empty id, which finds no instance, so this one comparison
            // catches both a leftover and a missing instance.
            ASSERT_EQ(d != nullptr, rs[i]->enabled()) << "renderer " << i << " at step " << step;
            if (!d) continue;
            const Mat4& m = rs[i]->transform().localToWorld();
            ASSERT_EQ(d->layer, rs[i]->object().layer()) << "renderer " << i << " at step " << step;
            // Compared exactly, since the server should hold the same matrix and not one worked
            // out again.
            for (int e = 0; e < 16; ++e) ASSERT_EQ(d->world.m[e], m.m[e]) << "renderer " << i << " at step " << step;
        }
    }
}

TEST_F(RenderComponentsTest, SceneLoadsReuseTheServerSlots) {
    // Each load brings a camera and 30 renderers with their own material copies; the server's
    // slots of the last load are taken again by the next.
    uint32_t highest = 0, highestMaterial = 0;
    for (int load = 0; load < 8; ++load) {
        engine->newScene("Load" + std::to_string(load));
        engine->createObject("Camera")->addComponent<Camera>();
        std::vector<MeshRenderer*> rs;
        for (int i = 0; i < 30; ++i) {
            rs.push_back(box("Rock", {float(i % 6) * 2 - 5, float(i / 6) - 2, 15}));
            // material() gives each renderer a copy of its own, so each load needs 30 material
            // slots on top of its 30 instances.
            rs.back()->material()->setColor("_Color", Color{float(i) / 30, 0, 0, 1});
        }
        engine->frames(2);
        EXPECT_EQ(module->server().stats().instancesVisible, 30);
        for (MeshRenderer* r : rs) {
            highest = std::max(highest, module->instanceOf(*r).index());
            highestMaterial = std::max(highestMaterial, module->server().instance(module->instanceOf(*r))->material.index());
        }
    }
    // Without reuse, eight loads of 30 would push the index to 239. The wider material limit
    // leaves room for more than one load's copies.
    EXPECT_LT(highest, 32u);
    EXPECT_LT(highestMaterial, 64u);
}

TEST_F(RenderComponentsTest, MaterialInstancesLeaveTheSharedMaterialAlone) {
    MeshRenderer* a = box("A", {0, 0, 10});
    MeshRenderer* b = box("B", {2, 0, 10});
    // The first call copies the shared material and puts the copy in the renderer's slot, which is
    // why sharedMaterial() then returns the copy as well.
    Material* own = a->material();
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(own->name(), "bark (Instance)");
    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(a->sharedMaterial(), own);
    own->setColor("_TintColor", Color{1, 0, 0, 1});
    EXPECT_EQ(shared->getColor("_TintColor"), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(b->sharedMaterial(), shared.get());
    engine->frame();
    // The server sees both materials with their own values.
    RenderServer& s = module->server();
    const InstanceDesc* ia = s.instance(module->instanceOf(*a));
    const InstanceDesc* ib = s.instance(module->instanceOf(*b));
    ASSERT_TRUE(ia && ib);
    EXPECT_NE(ia->material, ib->material);
    EXPECT_EQ(s.material(ia->material)->colors.at(kTintColor), (Color{1, 0, 0, 1}));
    // Later changes reach the server at the next frame.
    shared->setFloat("_Width", 2);
    engine->frame();
    EXPECT_EQ(s.material(ib->material)->floats.at("_Width"), 2);
    // A later slot gets its own copy too; a slot the renderer lacks has none.
    b->materials.push_back(Ref<Material>(shared.get()));
    // Copying slot 1 leaves slot 0 on the shared material.
    Material* second = b->material(1);
    ASSERT_TRUE(second && second != shared.get());
    EXPECT_EQ(b->materials[1].getOrNull(), second);
    EXPECT_EQ(b->sharedMaterial(), shared.get());
    EXPECT_EQ(b->material(2), nullptr);
}

TEST(Material, PropertiesAndFileFormat) {
    Log::clear();
    Material m;
    // _Color is there from the start, while _TintColor exists only once something has set it.
    EXPECT_TRUE(m.hasProperty("_Color"));
    EXPECT_FALSE(m.hasProperty("_TintColor"));
    // Ids belong to names and not to one material: the same name gives the same id again, and the
    // id leads back to the name.
    int id = Material::propertyToId("_TintColor");
    EXPECT_EQ(Material::propertyToId("_TintColor"), id);
    EXPECT_NE(Material::propertyToId("_Width"), id);
    EXPECT_EQ(Material::propertyName(id), "_TintColor");
    DataParseResult doc = parseJson(R"({"shader": "transparent", "color": "#ff000080", "colors": {"_TintColor": [0, 1, 0]},
        "floats": {"_Width": 0.25}, "textureScale": [2, 3], "wobble": 1, "texture": "missing"})");
    ASSERT_TRUE(doc.ok);
    // The lookup finds no texture for any name. The unknown key and the lost texture make the read
    // return false, but the good values are still applied, as the checks below show.
    EXPECT_FALSE(m.readData(doc.data, "grass.json", [](const std::string&) { return nullptr; }));
    EXPECT_EQ(m.shader, ShaderKind::Transparent);
    // The last hex pair is the alpha: 80 is 128 of 255.
    EXPECT_NEAR(m.color.a, 128 / 255.0f, 1e-6f);
    EXPECT_TRUE(m.hasProperty(id));
    // A colour given as three numbers gets an alpha of 1.
    EXPECT_EQ(m.getColor(id), (Color{0, 1, 0, 1}));
    EXPECT_EQ(m.getFloat("_Width"), 0.25f);
    EXPECT_EQ(m.textureScale, (Vec2{2, 3}));
    EXPECT_EQ(Log::count(LogLevel::Error, "grass.json: unknown material key 'wobble'"), 1);
    EXPECT_EQ(Log::count(LogLevel::Error, "grass.json: texture 'missing' not found"), 1);
}

TEST(Mesh, ModelDescriptionsComposePrimitives) {
    Log::clear();
    DataParseResult doc = parseJson(R"({"parts": [
        {"shape": "box", "size": [1, 2, 1], "position": [0, 1, 0], "color": "#804020"},
        {"shape": "sphere", "radius": 0.5, "position": [0, 2.5, 0]},
        {"shape": "teapot"}]})");
    ASSERT_TRUE(doc.ok);
    MeshData m = Mesh::fromModel(doc.data, "deer.json");
    // A part with an unknown shape is logged by its index and left out, and the parts before it
    // are kept.
    EXPECT_EQ(Log::count(LogLevel::Error, "deer.json: parts[2]: unknown shape 'teapot'"), 1);
    // The box is 2 high round y = 1 and covers 0 to 2, and the sphere round 2.5 covers 2 to 3, so
    // together they reach from 0 to 3.
    Bounds b = m.bounds();
    EXPECT_NEAR(b.center.y - b.extents.y, 0, 1e-4f);
    EXPECT_NEAR(b.center.y + b.extents.y, 3, 1e-3f);
    EXPECT_EQ(m.colors.front(), Color::rgb8(128, 64, 32));
    MeshData p;
    EXPECT_TRUE(Mesh::primitive("quad", p));
    EXPECT_FALSE(Mesh::primitive("dodecahedron", p));
}

TEST_F(RenderComponentsTest, ModelSubdivisionIsCappedWithAnError) {
    // A million segments once asked for gigabytes; a float past int range converted undefined.
    for (const char* segments : {"1000000", "3.3e46", "-3.3e46", "1e999"}) {
        Log::clear();
        auto doc = parseJson(std::string(R"({"parts": [{"shape": "sphere", "segments": )") + segments + "}]}");
        // The parser may refuse a number that is too large for it. Its error must then say so, and
        // there is no model left to check.
        if (!doc.ok) {
            EXPECT_NE(doc.error.find("number overflow"), std::string::npos) << segments;
            continue;
        }
        MeshData m = Mesh::fromModel(doc.data, "big.json");
        // A sphere with n segments and n / 2 rings has (n + 1) * (n / 2 + 1) vertices, so this is
        // the most the cap allows.
        EXPECT_LE(m.positions.size(), size_t(Mesh::kMaxModelSegments + 1) * (Mesh::kMaxModelSegments / 2 + 1)) << segments;
        EXPECT_FALSE(m.positions.empty()) << segments;
        int errors = 0;
        for (const auto& l : Log::lines()) errors += l.level == LogLevel::Error;
        // A huge negative count also ends in a usable mesh, but without an error. The first
        // character tells the two cases apart.
        EXPECT_EQ(errors, segments[0] == '-' ? 0 : 1) << segments;
    }
}

TEST_F(RenderComponentsTest, SettingsLightAndEffectsReachTheServer) {
    SceneObject* env = engine->createObject("Environment");
    auto* rs = env->addComponent<RenderSettings>();
    (void)rs;
    SceneObject* sun = engine->createObject("Sun");
    // A quarter turn about x points the light's forward axis straight down, seen below as a
    // direction y of -1.
    sun->transform().setRotation(Quat::euler(90, 0, 0));
    sun->addComponent<Light>()->intensity = 0.7f;
    RenderSettings::setFog(true);
    RenderSettings::setFogDensity(0.013f);
    RenderSettings::setFogColor(Color::rgb8(152, 152, 152));
    SceneObject* fx = engine->createObject("Dust");
    fx->transform().setPosition({0, 0, 5});
    auto* ps = fx->addComponent<ParticleSystem>();  // plays on enable
    // 60 a second over 30 frames of 1/60 s is about 30 particles. The check for more than 20
    // leaves room for the start.
    ps->emissionRate = 60;
    SceneObject* beam = engine->createObject("Laser");
    auto* line = beam->addComponent<LineRenderer>();
    line->setPositionCount(2);
    line->setPosition(1, {0, 0, 30});
    // With two positions the valid indices are 0 and 1, so this call logs an error that names the
    // object.
    line->setPosition(2, {0, 0, 1});
    EXPECT_EQ(Log::count(LogLevel::Error, "LineRenderer: position index 2 is outside 0..1 on Laser"), 1);
    SceneObject* bullet = engine->createObject("Bullet");
    bullet->addComponent<TrailRenderer>()->minVertexDistance = 0.5f;
    for (int i = 0; i < 30; ++i) {
        // Each step is 0.2, less than the trail's minimum distance of 0.5, so it takes several
        // frames of movement to earn a new trail point.
        bullet->transform().setPosition({0, 0, 2.0f + float(i) * 0.2f});
        engine->frame();
    }
    RenderServer& s = module->server();
    EXPECT_TRUE(s.fog().enabled);
    EXPECT_FLOAT_EQ(s.fog().density, 0.013f);
    EXPECT_NEAR(s.light().direction.y, -1, 1e-4f);
    EXPECT_FLOAT_EQ(s.light().intensity, 0.7f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 20);
    // Lines, trails and particles are gathered per camera, so they are read from this camera's
    // view.
    const CameraView* v = s.cameraView(module->cameraOf(*camera));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->lines.size(), 1u);
    EXPECT_EQ(v->trails.size(), 1u);
    EXPECT_EQ(v->particles.size(), 1u);
    // Passing true also removes the particles already in the air, so the count drops to 0 without
    // another frame.
    ps->stop(true);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    // A scene change brings the defaults back.
    engine->newScene("Next");
    engine->frame();
    EXPECT_FALSE(RenderSettings::fog());
}

TEST_F(RenderComponentsTest, CameraProjectsAndCastsRays) {
    camera->transform().setPosition({0, 2, 0});
    // The screen is 1280 by 720, so a point straight ahead lands at 640, 360. The z that comes
    // back is the distance in front of the camera.
    Vec3 p = camera->worldToScreenPoint({0, 2, 10});
    EXPECT_NEAR(p.x, 640, 1e-3f);
    EXPECT_NEAR(p.y, 360, 1e-3f);
    EXPECT_NEAR(p.z, 10, 1e-4f);
    // With a 60 degree view, 10 * tan(30) is half the visible height at distance 10. The point
    // touches the upper edge, which is y = 720 because screen y grows upward.
    Vec3 top = camera->worldToScreenPoint({0, 2 + 10 * std::tan(30 * math::kDeg2Rad), 10});
    EXPECT_NEAR(top.y, 720, 0.01f);
    // A point anywhere along the ray must project back to the pixel the ray came from.
    CameraRay ray = camera->screenPointToRay({1000, 200});
    Vec3 hit = ray.origin + ray.direction * 20;
    Vec3 back = camera->worldToScreenPoint(hit);
    EXPECT_NEAR(back.x, 1000, 0.01f);
    EXPECT_NEAR(back.y, 200, 0.01f);
    // Out-of-range numbers from scene data fall back to the sky box.
    camera->clearFlags = ClearFlags(0);
    EXPECT_EQ(camera->describe().clearFlags, ClearFlags::Skybox);
    camera->clearFlags = ClearFlags::DepthOnly;
    EXPECT_EQ(camera->describe().clearFlags, ClearFlags::DepthOnly);
    // The third number is the depth to place the point at, and it must survive the way back.
    Vec3 w = camera->screenToWorldPoint({1000, 200, 7});
    EXPECT_NEAR(camera->worldToScreenPoint(w).x, 1000, 0.01f);
    EXPECT_NEAR(camera->worldToScreenPoint(w).z, 7, 1e-4f);
}

TEST_F(RenderComponentsTest, UserInterfaceBecomesOverlayWithTheOriginAtTheTop) {
    std::vector<UiDrawCommand> list(3);
    list[0].rect = {10, 20, 100, 50};  // bottom-left origin
    list[0].color = Color{1, 0, 0, 1};
    list[1].kind = UiDrawCommand::Kind::Text;
    list[1].rect = {0, 0, 300, 40};
    list[1].text = "<size=35>42%</size>";
    list[1].fontSize = 20;
    list[1].alignment = TextAnchor::MiddleCenter;
    list[2].rect = {0, 0, 64, 64};
    list[2].imageType = ImageType::Filled;
    list[2].fillMethod = ImageFillMethod::Radial360;
    list[2].fillAmount = 0.25f;
    // The commands reach the overlay during this call, so no frame is run.
    module->drawUi(list);
    const auto& o = module->server().overlay();
    ASSERT_EQ(o.size(), 3u);
    // Flipping y uses the upper edge: 20 + 50 = 70 from the bottom becomes 650 from the top.
    EXPECT_EQ(o[0].quad.rect, (ScreenRect{10, 720 - 70, 100, 50}));
    EXPECT_EQ(o[0].quad.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(o[1].kind, OverlayCommand::Kind::Text);
    // The single anchor value is split into a horizontal and a vertical alignment.
    EXPECT_EQ(o[1].text.hAlign, HAlign::Center);
    EXPECT_EQ(o[1].text.vAlign, VAlign::Middle);
    EXPECT_EQ(o[1].text.rect, (ScreenRect{0, 680, 300, 40}));
    EXPECT_TRUE(o[2].quad.filled);
    EXPECT_EQ(o[2].quad.fill.method, OverlayFillMethod::Radial360);
    EXPECT_FLOAT_EQ(o[2].quad.fill.amount, 0.25f);
}

TEST_F(RenderComponentsTest, AShiningImageGetsASlantedBandCutToItsRectangle) {
    std::vector<UiDrawCommand> list(2);
    list[0].rect = {100, 100, 200, 60};
    list[0].color = Color{1, 1, 1, 0.5f};
    // The two images differ only in their shine, so the extra command can come from nothing else.
    list[1] = list[0];
    list[1].shineWidth = 0.2f;
    list[1].shinePosition = 0.75f;
    module->drawUi(list);
    const auto& o = module->server().overlay();
    // The plain image is one quad; the shining one is its quad and the band over it.
    ASSERT_EQ(o.size(), 3u);
    // The upper edge is at 100 + 60 from the bottom, which is 560 from the top.
    const ScreenRect image{100, 720 - 160, 200, 60};
    EXPECT_EQ(o[1].quad.rect, image);
    const OverlayCommand& band = o[2];
    EXPECT_TRUE(band.clipped);
    // Inside the picture's rim at the top and bottom and off its rounded ends.
    EXPECT_FLOAT_EQ(band.clip.x, image.x + image.height / 2);
    EXPECT_FLOAT_EQ(band.clip.right(), image.right() - image.height / 2);
    EXPECT_GT(band.clip.y, image.y);
    EXPECT_LT(band.clip.bottom(), image.bottom());
    // The slant comes from the transform. The rectangle itself stays upright, so its width and
    // middle can be checked directly.
    EXPECT_FALSE(band.quad.transform.isIdentity());
    EXPECT_FLOAT_EQ(band.quad.rect.width, 40);                            // a fifth of the image
    EXPECT_FLOAT_EQ(band.quad.rect.x + band.quad.rect.width / 2, 250);   // three quarters across
    EXPECT_FLOAT_EQ(band.quad.color.a, 0.45f * 0.5f);                     // fades with the image
    // Under a mask both the image and its band are cut to the mask as well.
    list[1].rectClip = Rect{100, 100, 150, 60};
    // The overlay still holds the three commands from before, and clearing it makes the count of 2
    // belong to the next call alone.
    module->server().clearOverlay();
    module->drawUi({list[1]});
    const auto& cut = module->server().overlay();
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_TRUE(cut[0].clipped);
    EXPECT_EQ(cut[0].clip, (ScreenRect{100, 720 - 160, 150, 60}));
    EXPECT_FLOAT_EQ(cut[1].clip.right(), 250);
}

}  // namespace
}  // namespace ws
