// What animals cost to draw: the real gameplay scene in a 1280 x 720 window with the GL renderer,
// seen through the player's camera, with N roaming animals placed in sight (20 to 220 m ahead,
// inside the view) and none of the scene's own. Each run alternates blocks of frames with the N
// animals shown and hidden, so both see the same machine load: `frame_ms` and `none_ms` are the
// medians of whole game frames (logic, animation, drawing, glFinish), `ratio` their quotient;
// `draw_calls` and `triangles` are those of the last frame with the animals. Skipped without a
// display (run it under xvfb-run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/NullAudio.h"
#include "engine/backends/BulletPhysics.h"
#include "engine/backends/Box2DPhysics.h"
#include "engine/backends/DetourNavigation.h"
#include "engine/backends/GlRenderer.h"
#include "engine/backends/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Analytics.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/animals/Tarvel_Animal_AI.h"
#include "game/core/GlobalScripts.h"

namespace {

class AnimalView {
public:
    explicit AnimalView(int count) {
        ws::Log::setEcho(false);
        if (!std::getenv("DISPLAY")) {
            m_problem = "no display (run under xvfb-run -s \"-screen 0 1280x720x24\")";
            return;
        }
        ws::WindowDesc wd;
        wd.title = "animal draw bench";
        wd.vsync = false;
        wd.resizable = false;
        m_window = ws::createSdlWindow(wd);
        if (!m_window) {
            m_problem = "no window on this display";
            return;
        }
        ws::GlRendererOptions o;
        o.finishEachFrame = true;
        auto gl = ws::createGlRenderer(*m_window, o);
        if (!gl) {
            m_problem = "no GL renderer on this display";
            return;
        }
        ws::Settings::setStore(&m_store);
        ws::Analytics::setSdk(&m_sink);
        ws::registerEngineTypes(m_types);
        wildscope::registerGameTypes(m_types);
        m_engine = std::make_unique<ws::Engine>(m_types);
        m_engine->setContentDir(std::string(WS_BINARY_DIR) + "/content");
        m_engine->setFixedFrameStep(1.0 / 60);
        m_engine->addModule(std::make_unique<ws::UiModule>());
        m_engine->addModule(std::make_unique<ws::AnimationModule>());
        m_engine->addModule(std::make_unique<ws::PhysicsModule>(ws::createBulletPhysics(), ws::createBox2DPhysics()));
        const std::string cache = (std::filesystem::temp_directory_path() / "ws_bench_navcache").string();
        m_engine->addModule(std::make_unique<ws::NavigationModule>(ws::createDetourNavigation(), cache));
        m_engine->addModule(std::make_unique<ws::AudioModule>(std::make_unique<ws::NullAudio>()));
        m_render = m_engine->addModule(std::make_unique<ws::RenderModule>(std::move(gl), m_window.get()));
        wildscope::GlobalScripts::CurrLevelIndex = 0;
        ws::Random::seed(5);
        if (!m_engine->loadSceneNow("Game_Play")) {
            m_problem = "the gameplay scene did not load";
            return;
        }
        m_engine->frames(2);
        ws::Time::setTimeScale(1);
        // None of the scene's own animals: the views differ only by the placed ones.
        if (ws::SceneObject* spawners = m_engine->find("Wildlife")) spawners->setActive(false);
        for (auto* ai : m_engine->findObjectsOfType<wildscope::Tarvel_Animal_AI>()) ai->object().setActive(false);
        place(count);
        m_engine->frames(30);
    }
    ~AnimalView() {
        m_engine.reset();
        ws::Analytics::setSdk(nullptr);
        ws::Settings::setStore(nullptr);
    }

    const std::string& problem() const { return m_problem; }
    const ws::RenderStats& stats() { return m_render->server().stats(); }
    std::string label() { return m_render->server().rendererName() + ", " + m_window->videoDriver(); }

    void show(bool on) {
        for (ws::SceneObject* a : m_animals) a->setActive(on);
    }
    double timedFrame() {
        const auto t0 = std::chrono::steady_clock::now();
        m_engine->frame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

private:
    /// Clones of the wildlife templates spread over the ground in front of the camera.
    void place(int n) {
        ws::SceneObject* templates = m_engine->find("WildlifeTemplates", true);
        ws::Camera* cam = ws::Camera::main();
        ws::Terrain* terrain = ws::Terrain::find();
        if (!templates || !cam || !terrain || n == 0) return;
        const ws::Vec3 eye = cam->transform().position();
        const ws::Vec3 f = cam->transform().forward();
        const float yaw = std::atan2(f.x, f.z);
        for (int i = 0; i < n; ++i) {
            const float a = yaw + ws::Random::range(-32.0f, 32.0f) * 3.14159f / 180.0f, d = ws::Random::range(20.0f, 220.0f);
            ws::Vec3 p = eye + ws::Vec3{d * std::sin(a), 0, d * std::cos(a)};
            p.y = terrain->worldHeight(p);
            ws::SceneObject* t = templates->child(i % templates->childCount());
            m_animals.push_back(ws::instantiate(*t, p, ws::Quat::euler(0, ws::Random::range(0.0f, 360.0f), 0)));
        }
    }

    std::string m_problem;
    std::unique_ptr<ws::Window> m_window;
    ws::MemorySettingsStore m_store;
    ws::LocalAnalyticsSink m_sink;
    ws::TypeRegistry m_types;
    std::unique_ptr<ws::Engine> m_engine;
    ws::RenderModule* m_render = nullptr;
    std::vector<ws::SceneObject*> m_animals;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_AnimalsInSight(benchmark::State& state) {
    const int count = int(state.range(0));
    AnimalView view(count);
    if (!view.problem().empty()) {
        state.SkipWithError(view.problem().c_str());
        return;
    }
    // Blocks of frames each way; the first frames after a switch carry the enlisting and are left out.
    constexpr int kBlock = 12, kSettle = 3;
    std::vector<double> shown, none;
    ws::RenderStats withAnimals;
    for (auto _ : state) {
        for (bool on : {true, false}) {
            view.show(on);
            for (int i = 0; i < kBlock; ++i) {
                const double ms = view.timedFrame();
                if (i < kSettle) continue;
                (on ? shown : none).push_back(ms);
                if (on) withAnimals = view.stats();
            }
        }
    }
    const double ms = median(shown), noneMs = median(none);
    state.counters["frame_ms"] = ms;
    state.counters["none_ms"] = noneMs;
    state.counters["ratio"] = noneMs > 0 ? ms / noneMs : 0;
    state.counters["draw_calls"] = withAnimals.drawCalls;
    state.counters["triangles"] = double(withAnimals.triangles);
    state.SetLabel(view.label());
}
BENCHMARK(BM_AnimalsInSight)->Arg(0)->Arg(200)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
