// Frame benchmark of the GL renderer on the render test scene (512 m terrain, 2,000 instanced
// trees, sky, fog, a label) at 1280 x 720: frames per second, draw calls and triangles, for the
// chunked terrain with levels of detail and for the same terrain drawn at full resolution in one
// call, and both side by side in one run (medians and their ratio). glFinish ends every frame so
// the offscreen path measures whole frames. Without any GL context the cases are skipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/backends/GlRenderer.h"
#include "engine/backends/SdlWindow.h"
#include "engine/core/Log.h"
#include "tests/support/TestTerrainScene.h"

namespace {

struct RenderBenchContext {
    std::unique_ptr<ws::Window> window;
    std::unique_ptr<ws::RenderServer> renderer;
    ws::TestTerrainScene scene;

    static RenderBenchContext& get() {
        static RenderBenchContext c;
        return c;
    }
    RenderBenchContext() {
        ws::Log::setEcho(false);
        ws::WindowDesc d;
        d.title = "render bench";
        d.vsync = false;
        d.allowOffscreen = true;
        window = ws::createSdlWindow(d);
        if (!window) return;
        ws::GlRendererOptions o;
        o.finishEachFrame = true;
        renderer = ws::createGlRenderer(*window, o);
        if (!renderer) return;
        ws::TestTerrainSceneOptions so;
        so.fullResolutionCopy = true;
        scene = ws::buildTestTerrainScene(*renderer, so);
    }
    void frame() {
        renderer->update(1.0f / 60.0f);
        renderer->clearOverlay();
        scene.addOverlay(*renderer);
        renderer->cull();
        renderer->render();
        window->present();
    }
    double timedFrame() {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void runFrames(benchmark::State& state, bool fullTerrain) {
    RenderBenchContext& c = RenderBenchContext::get();
    if (!c.renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    c.scene.useFullResolutionTerrain(*c.renderer, fullTerrain);
    for (int i = 0; i < 3; ++i) c.frame();  // warm-up: shaders, uploads, terrain index list
    for (auto _ : state) c.frame();
    const ws::RenderStats& s = c.renderer->stats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = double(s.triangles);
    state.SetLabel(c.renderer->rendererName() + ", " + c.window->videoDriver());
}

void BM_RenderFrame_LodTerrain(benchmark::State& state) { runFrames(state, false); }
void BM_RenderFrame_FullResolutionTerrain(benchmark::State& state) { runFrames(state, true); }

// Alternates the two terrains frame by frame so both see the same machine load.
void BM_RenderFrame_SideBySide(benchmark::State& state) {
    RenderBenchContext& c = RenderBenchContext::get();
    if (!c.renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    const int frames = int(state.range(0));
    std::vector<double> lod, full;
    int64_t lodTris = 0, fullTris = 0;
    int lodCalls = 0, fullCalls = 0;
    for (auto _ : state) {
        for (bool f : {false, true}) {
            c.scene.useFullResolutionTerrain(*c.renderer, f);
            c.frame();
        }
        for (int i = 0; i < frames; ++i) {
            c.scene.useFullResolutionTerrain(*c.renderer, false);
            lod.push_back(c.timedFrame());
            lodTris = c.renderer->stats().triangles;
            lodCalls = c.renderer->stats().drawCalls;
            c.scene.useFullResolutionTerrain(*c.renderer, true);
            full.push_back(c.timedFrame());
            fullTris = c.renderer->stats().triangles;
            fullCalls = c.renderer->stats().drawCalls;
        }
    }
    double ml = median(lod), mf = median(full);
    state.counters["lod_median_ms"] = ml;
    state.counters["full_median_ms"] = mf;
    state.counters["lod_fps"] = ml > 0 ? 1000.0 / ml : 0;
    state.counters["full_fps"] = mf > 0 ? 1000.0 / mf : 0;
    state.counters["speedup"] = ml > 0 ? mf / ml : 0;
    state.counters["lod_draw_calls"] = lodCalls;
    state.counters["full_draw_calls"] = fullCalls;
    state.counters["lod_triangles"] = double(lodTris);
    state.counters["full_triangles"] = double(fullTris);
    state.SetLabel(c.renderer->rendererName() + ", " + c.window->videoDriver() + ", LP_NUM_THREADS=" +
                   (std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "default"));
}

}  // namespace

BENCHMARK(BM_RenderFrame_LodTerrain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderFrame_FullResolutionTerrain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderFrame_SideBySide)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
