// Scene sync: what one headless frame costs the engine and the null renderer for a hunting scene
// of 740 static renderers plus N animals (a root with 8 child renderer parts each), every animal
// moving every frame; and the same scene with nothing moving. One camera; no physics, navigation
// or animation. Per-frame time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"

namespace {

// Static renderers stand in rows of 28, so index 739 falls in column 11 of row 26, at x = 11 * 18
// - 250 = -52 and z = 26 * 18 - 250 = 218.
constexpr int kStaticRenderers = 740;
constexpr int kPartsPerAnimal = 8;

// Types must be filled before the engine is built from it, and as it is declared first it also
// outlives the engine. The renderers are handed the addresses of cube and materials, so a scene
// has to stay where it was built.
struct SyncScene {
    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;
    ws::Mesh cube;
    ws::Material materials[4];
    std::vector<ws::SceneObject*> animals;

    explicit SyncScene(int animalCount) {
        ws::Log::setEcho(false);
        ws::registerEngineTypes(types);
        engine = std::make_unique<ws::Engine>(types);
        engine->setFixedFrameStep(1.0 / 60);
        engine->addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
        engine->newScene("SceneSync");
        ws::MeshData box;
        ws::Mesh::primitive("cube", box);
        cube.setData(box);
        ws::SceneObject* cam = engine->createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 30, -260});
        cam->transform().setEulerAngles({10, 0, 0});
        // The farthest static row is 478 m ahead of the camera along z (218 + 260), so a far plane
        // of 600 takes in the whole field.
        cam->addComponent<ws::Camera>()->farClipPlane = 600;
        // Rocks, trees and buildings over a 500 m square.
        for (int i = 0; i < kStaticRenderers; ++i) {
            ws::SceneObject* o = engine->createObject("Static");
            o->transform().setPosition({float(i % 28) * 18 - 250, 0, float(i / 28) * 18 - 250});
            part(*o, i);
        }
        for (int a = 0; a < animalCount; ++a) {
            ws::SceneObject* root = engine->createObject("Animal");
            root->transform().setPosition(home(a));
            for (int p = 0; p < kPartsPerAnimal; ++p) {
                ws::SceneObject* o = engine->createObject("Part", root);
                // The eight offsets all differ: p = 7 gives x 0.4, y 0.6 + 0.5 = 1.1 and z 1.2 -
                // 0.6 = 0.6.
                o->transform().setLocalPosition({float(p % 2) * 0.4f, 0.6f + float(p / 4) * 0.5f, float(p % 4) * 0.4f - 0.6f});
                o->transform().setLocalScale({0.4f, 0.4f, 0.4f});
                part(*o, p);
            }
            // Only roots are kept, since moving a root carries its parts along.
            animals.push_back(root);
        }
        // These frames run before the timed loop, which keeps first-frame work out of the result.
        engine->frames(3);
    }
    void part(ws::SceneObject& o, int i) {
        auto* r = o.addComponent<ws::MeshRenderer>();
        r->mesh = ws::Ref<ws::Mesh>(&cube);
        r->setSharedMaterial(&materials[i % 4]);
    }
    static ws::Vec3 home(int a) { return {float(a % 40) * 12 - 240, 0, float(a / 40) * 12 - 150}; }
    // Each animal circles its home at a radius of 3 m, one radian ahead of the animal before it.
    // Positions start from home every time, so nothing drifts, however many iterations run.
    void move(int frame) {
        for (size_t a = 0; a < animals.size(); ++a) {
            float t = float(frame) * 0.02f + float(a);
            ws::Vec3 h = home(int(a));
            animals[a]->transform().setPosition({h.x + std::sin(t) * 3, 0, h.z + std::cos(t) * 3});
            animals[a]->transform().setEulerAngles({0, float(frame % 360), 0});
        }
    }
};

// The time of move itself is part of the measured frame.
void BM_SceneSync(benchmark::State& state) {
    SyncScene s(int(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        s.move(++frame);
        s.engine->frame();
    }
    state.counters["renderers"] = double(kStaticRenderers + state.range(0) * kPartsPerAnimal);
}

void BM_SceneSyncStill(benchmark::State& state) {
    SyncScene s(int(state.range(0)));
    for (auto _ : state) s.engine->frame();
    state.counters["renderers"] = double(kStaticRenderers + state.range(0) * kPartsPerAnimal);
}

}  // namespace

// The argument is the animal count: 200 gives 740 + 200 * 8 = 2340 renderers, 1000 gives 8740.
BENCHMARK(BM_SceneSync)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
// With 0 animals only the static renderers remain, a baseline for the cost of 8000 more that stand
// still.
BENCHMARK(BM_SceneSyncStill)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
