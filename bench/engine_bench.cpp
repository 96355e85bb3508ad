// Frame-loop and cloning costs of the engine core.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Engine.h"

namespace {

class Ticker : public ws::Component {
public:
    int ticks = 0;
    float value = 0;
    ws::Ref<ws::SceneObject> link;
    void onPhysicsStep() override { ++ticks; }
    void onFrame() override { ++ticks; }
    void onLateFrame() override { ++ticks; }
    void onDrawGui() override { ++ticks; }
    static void reflect(ws::TypeBuilder<Ticker>& t) { t.field("value", &Ticker::value).field("link", &Ticker::link); }
};

// Holds data only: the frame loop should not spend anything on it.
class Inert : public ws::Component {
public:
    float value = 0;
};

// One frame of 10,000 components; the figure per callback is the time divided by 10,000 x 4
// callbacks (physics step, frame, late frame, gui), all four written by the component.
void BM_FrameOf10kComponents(benchmark::State& state) {
    ws::Log::setEcho(false);
    ws::TypeRegistry types;
    types.add<Ticker>("Ticker");
    ws::Engine engine(types);
    engine.setFixedFrameStep(0.02);
    engine.newScene("Bench");
    for (int i = 0; i < 100; ++i) {
        auto* parent = engine.createObject("P" + std::to_string(i));
        for (int k = 0; k < 100; ++k) engine.createObject("C", parent)->addComponent<Ticker>();
    }
    engine.frame();
    for (auto _ : state) engine.frame();
    const double callbacks = 10000.0 * 4;
    // Seconds per callback (Google Benchmark prints it with an SI prefix, e.g. 6.8n).
    state.counters["per_callback"] =
        benchmark::Counter(callbacks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf10kComponents)->Unit(benchmark::kMicrosecond);

// One frame of 10,000 components that override no callback, beside 100 that tick: the idle ones
// should cost nothing per frame.
void BM_FrameOf10kIdleComponents(benchmark::State& state) {
    ws::Log::setEcho(false);
    ws::TypeRegistry types;
    types.add<Ticker>("Ticker");
    types.add<Inert>("Inert");
    ws::Engine engine(types);
    engine.setFixedFrameStep(0.02);
    engine.newScene("Bench");
    for (int i = 0; i < 100; ++i) {
        auto* parent = engine.createObject("P" + std::to_string(i));
        parent->addComponent<Ticker>();
        for (int k = 0; k < 100; ++k) engine.createObject("C", parent)->addComponent<Inert>();
    }
    engine.frame();
    for (auto _ : state) engine.frame();
    state.counters["per_idle_component"] =
        benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf10kIdleComponents)->Unit(benchmark::kMicrosecond);

// Cloning a 50-object template (each with a component whose reference points inside it) into the
// scene, then removing the copy at the end of the frame.
void BM_Clone50ObjectPrefab(benchmark::State& state) {
    ws::Log::setEcho(false);
    ws::TypeRegistry types;
    types.add<Ticker>("Ticker");
    ws::Engine engine(types);
    engine.setFixedFrameStep(0.02);
    engine.newScene("Bench");
    auto* tmpl = engine.createObject("Template");
    ws::SceneObject* last = tmpl;
    for (int i = 0; i < 49; ++i) {
        auto* o = engine.createObject("Part" + std::to_string(i), i % 7 == 0 ? tmpl : last);
        o->addComponent<Ticker>()->link = last;
        last = o;
    }
    for (auto _ : state) {
        ws::SceneObject* copy = engine.clone(*tmpl, {1, 0, 1}, ws::Quat::identity());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        engine.destroy(copy);
        engine.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Clone50ObjectPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace
