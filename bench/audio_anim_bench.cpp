// Per-frame cost of the audio and animation modules with 1,000 registered sources or clip players
// beside 2,000 objects of scenery. The last argument is how many of the 1,000 are busy (playing
// and moving, and for sound the listener moving too); the rest sit idle. The audio benchmark's
// first argument picks the server: 0 the silent one, 1 OpenAL on a loopback device. Only the
// module's animate step is timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/backends/OpenAlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/EngineTypes.h"

namespace {

constexpr int kCount = 1000;
constexpr int kScenery = 2000;
constexpr float kStep = 0.02f;

// Adds no data or callbacks of its own; it only gives each scenery object a component.
class Prop : public ws::Component {};

// The scene both benchmarks start from. `types` is declared before `engine`, so it is built first
// and, as members are destroyed in reverse order, outlives the engine constructed with it.
struct World {
    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;
    World() {
        ws::Log::setEcho(false);
        ws::registerEngineTypes(types);
        types.add<Prop>("Prop");
        engine = std::make_unique<ws::Engine>(types);
        engine->setFixedFrameStep(kStep);
        engine->newScene("Bench");
        for (int i = 0; i < kScenery; ++i) engine->createObject("Rock" + std::to_string(i))->addComponent<Prop>();
    }
};

void BM_AudioModuleFrame(benchmark::State& state) {
    World w;
    std::unique_ptr<ws::AudioServer> server;
    if (state.range(0) == 1) server = ws::createOpenAlLoopbackAudio(22050);
    else server = std::make_unique<ws::NullAudio>();
    if (!server) {
        state.SkipWithError("no loopback device");
        return;
    }
    // The engine takes ownership; the returned pointer is kept so the loop can call animate
    // directly, without the rest of a frame.
    auto* module = w.engine->addModule(std::make_unique<ws::AudioModule>(std::move(server)));
    ws::SceneObject* ears = w.engine->createObject("Ears");
    ears->addComponent<ws::AudioListener>();
    ws::AudioClip clip;
    // 8,000 samples at 8,000 Hz make one second of sound, so a busy source has to loop to stay
    // playing.
    clip.pcm = ws::WavData::fromMono(std::vector<float>(8000, 0.1f), 8000);
    std::vector<ws::SceneObject*> busy;
    for (int i = 0; i < kCount; ++i) {
        ws::SceneObject* o = w.engine->createObject("Animal" + std::to_string(i));
        auto* s = o->addComponent<ws::AudioSource>();
        // Off, so that only the explicit play() below makes a source busy.
        s->playOnAwake = false;
        s->spatialBlend = 1;
        s->clip = ws::Ref<ws::AudioClip>(&clip);
        if (i < state.range(1)) {
            s->loop = true;
            s->play();
            busy.push_back(o);
        }
    }
    // One full frame before the measured loop keeps first-frame work on the new objects out of the
    // figures.
    w.engine->frame();
    float x = 0;
    for (auto _ : state) {
        // Grows by 0.01 each pass, so busy sources and the listener get a new position every time.
        x += 0.01f;
        for (ws::SceneObject* o : busy) o->transform().setPosition({x, 0, 0});
        // With a busy count of 0 the listener stays put too, which makes that run a fully idle
        // scene.
        if (!busy.empty()) ears->transform().setPosition({0, 0, x});
        module->animate(kStep, kStep);
    }
    state.counters["playing"] = double(busy.size());
}
// Four runs: each server with no source playing and with 8 of the 1,000.
BENCHMARK(BM_AudioModuleFrame)->ArgsProduct({{0, 1}, {0, 8}})->Unit(benchmark::kMicrosecond);

void BM_AnimationModuleFrame(benchmark::State& state) {
    World w;
    auto* module = w.engine->addModule(std::make_unique<ws::AnimationModule>());
    auto made = std::make_unique<ws::AnimationClip>();
    made->length = 1;
    made->wrapMode = ws::WrapMode::Loop;
    made->track("Leg").position = {{0, {0, 0, 0}}, {1, {1, 0, 0}}};
    // The asset store takes the clip over, so `made` is empty from here on and the players share
    // the returned pointer. The cast fits because the object was made as an AnimationClip.
    auto* clip = static_cast<ws::AnimationClip*>(w.engine->assets().add(typeid(ws::AnimationClip), "walk", std::move(made)));
    for (int i = 0; i < kCount; ++i) {
        ws::SceneObject* o = w.engine->createObject("Animal" + std::to_string(i));
        // The clip's track goes by the name "Leg", so each animal gets a child of that name.
        w.engine->createObject("Leg", o);
        auto* a = o->addComponent<ws::Animation>();
        a->playAutomatically = false;
        a->clip = ws::Ref<ws::AnimationClip>(clip);
        // The clip lasts 1 s and a step is 0.02 s, so one pass takes 50 steps; the loop mode keeps
        // these players busy beyond that.
        if (i < state.range(0)) a->play();
    }
    w.engine->frame();
    for (auto _ : state) module->animate(kStep, kStep);
    state.counters["playing"] = double(state.range(0));
}
BENCHMARK(BM_AnimationModuleFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
