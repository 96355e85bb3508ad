/*
 * Owns the current engine and drives its frame: the clock, scene switches, starts, physics steps,
 * component callbacks, delayed calls, sequences and module hooks run in the fixed order of
 * frame(). The phases share m_time, which physicsPhase() rewrites for the length of each step and
 * then restores. Component callbacks run through guard().
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/EngineInternal.h"
#include "engine/scene/SceneLoader.h"

namespace ws {

namespace {
Engine* g_current = nullptr;
}  // namespace

const char* phaseName(Phase p) {
    switch (p) {
        case Phase::Create: return "onCreate";
        case Phase::Enable: return "onEnable";
        case Phase::Disable: return "onDisable";
        case Phase::Start: return "onStart";
        case Phase::PhysicsStep: return "onPhysicsStep";
        case Phase::Frame: return "onFrame";
        case Phase::LateFrame: return "onLateFrame";
        case Phase::DrawGui: return "onDrawGui";
        case Phase::Trigger: return "trigger callback";
        case Phase::Collision: return "collision callback";
        case Phase::Visibility: return "visibility callback";
        case Phase::Destroy: return "onDestroy";
        case Phase::Invoke: return "delayed call";
        case Phase::Sequence: return "sequence";
        case Phase::Message: return "message";
    }
    return "callback";
}

Engine::Engine(TypeRegistry& types) : m_types(types), m_index(types) {
    // The newest engine becomes the current one, even while an older one still lives.
    g_current = this;
    m_start = m_last = std::chrono::steady_clock::now();
    m_persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // Components see onDisable/onDestroy for an orderly shutdown, then modules go.
    if (m_scene) unloadActiveScene();
    // Moved to a local first, so that destroying an object cannot disturb the loop by changing
    // m_persistent.
    auto persistent = std::move(m_persistent);
    for (auto& r : persistent) destroyNow(*r);
    collectGarbage();
    m_sequences.clear();
    m_invokes.clear();
    m_prefabs.clear();
    m_modules.clear();
    m_moduleByType.clear();
    // A newer engine may have taken over the pointer, and it must then stay.
    if (g_current == this) g_current = nullptr;
}

std::size_t Engine::nextModuleTypeSlot() {
    static std::atomic<std::size_t> next{0};
    // Each call uses up a number for the whole process, so the caller has to keep the one it got.
    return next++;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine");
    return *g_current;
}
bool Engine::hasCurrent() { return g_current != nullptr; }

void Engine::setContentDir(std::string dir) {
    m_contentDir = std::move(dir);
    m_assets.setContentDir(m_contentDir);
    const std::string path = m_contentDir + "/build.json";
    if (!std::filesystem::is_regular_file(path)) {
        Log::warning("no build list at " + path);
        return;
    }
    Data doc;
    if (!SceneLoader::readDocument(path, doc)) return;
    // Entries that are not strings are skipped and later ones move up: A, 3, B gives B the index
    // 1.
    std::vector<std::string> list;
    if (const Data* scenes = doc.find("scenes"); scenes && scenes->isArray())
        for (const auto& s : scenes->items)
            if (s.isString()) list.push_back(s.text);
    // Replaced only after the document was read, so a missing or unreadable file keeps the
    // previous list. A document without a scenes array empties it.
    m_buildList = std::move(list);
}

int Engine::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_buildList.size(); ++i)
        if (m_buildList[i] == name) return int(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Frame

void Engine::frame() {
    advanceClock();                                  // 1
    for (auto& m : m_modules) m->inputPoll();        // 2
    switchScenes();                                  // 3
    mergeIncoming();
    runPendingStarts();                              // 4
    physicsPhase();                                  // 5
    // A second round, because physics callbacks may have created or enabled components, and
    // callEach() skips those that have not started.
    runPendingStarts();                              // 6
    callEach(FrameCallback::Frame, Phase::Frame, &Component::onFrame);
    runInvokes();                                    // 7
    runSequences(WaitKind::NextFrame);
    for (auto& m : m_modules) m->animate(m_time.deltaTime, m_time.unscaledDeltaTime);  // 8
    callEach(FrameCallback::LateFrame, Phase::LateFrame, &Component::onLateFrame);  // 9
    for (auto& m : m_modules) m->visibility();       // 10
    callEach(FrameCallback::DrawGui, Phase::DrawGui, &Component::onDrawGui);  // 11
    for (auto& m : m_modules) m->drawGui();
    endOfFrame();                                    // 12
    for (auto& m : m_modules) m->endFrame();
}

void Engine::callEach(FrameCallback which, Phase phase, void (Component::*callback)()) {
    // Only the types that override this callback are listed. By index: components created
    // meanwhile wait in the list's queue, so the list does not move.
    mergeIncoming();
    const std::vector<Component*>& live = m_index.withCallback(which).live();
    for (size_t i = 0; i < live.size(); ++i) {
        // Components and their objects lie all over the heap: ask a few ahead for the component,
        // and nearer, for the object's active flag, so the misses overlap.
        if (i + 8 < live.size()) __builtin_prefetch(live[i + 8]);
        if (i + 4 < live.size())
            if (const SceneObject* o = live[i + 4]->m_object) __builtin_prefetch(&o->m_activeInHierarchy);
        Component* c = live[i];
        // Checked right before the call, since an earlier callback in this loop may have disabled
        // the component or its object.
        if (c->m_started && c->isActiveAndEnabled()) guard(*c, phase, [c, callback] { (c->*callback)(); });
    }
}

void Engine::advanceClock() {
    auto now = std::chrono::steady_clock::now();
    double unscaled;
    // With a fixed step, time ignores the real clock: 100 frames of 0.01 advance it by about 1
    // second, however long they took.
    if (m_fixedFrameStep > 0) {
        unscaled = m_fixedFrameStep;
        m_time.realtime += unscaled;
    } else {
        unscaled = std::chrono::duration<double>(now - m_last).count();
        m_time.realtime = std::chrono::duration<double>(now - m_start).count();
    }
    // Kept current in fixed-step mode too, so a return to the real clock does not produce one huge
    // delta.
    m_last = now;
    if (m_time.frameCount == 0 && m_fixedFrameStep <= 0) unscaled = 0;  // the first frame has no past
    m_time.unscaledDeltaTime = float(unscaled);
    m_time.unscaledTime += unscaled;
    float ts = m_time.timeScale < 0 ? 0 : m_time.timeScale;
    // The cap comes before the scale and leaves unscaled time alone: a 2 s hitch with a maximum of
    // 0.25 and a scale of 0.5 gives a deltaTime of 0.125.
    m_time.deltaTime = std::min(float(unscaled), m_time.maximumDeltaTime) * ts;
    m_time.time += m_time.deltaTime;
    ++m_time.frameCount;
}

void Engine::physicsPhase() {
    m_physicsAccumulator += m_time.deltaTime;
    const double step = m_time.fixedDeltaTime;
    // A step of zero or less turns physics off and would break the division below.
    if (step <= 0) return;
    // Room for a capped frame plus one carried-over step: a maximum of 0.5 s with a step of 0.125
    // s allows 5.
    const int maxSteps = std::max(1, int(m_time.maximumDeltaTime / step) + 1);
    int steps = 0;
    float frameDelta = m_time.deltaTime;
    double frameTime = m_time.time;
    // A tiny epsilon keeps 0.02 + 0.02 + ... from losing a step to rounding.
    while (m_physicsAccumulator + 1e-9 >= step && steps < maxSteps) {
        m_physicsAccumulator -= step;
        ++steps;
        runPendingStarts();
        // Until the values are restored, components and modules read the step length as deltaTime
        // and the physics clock as time. That clock advances after the modules, so they all see
        // the start of the step.
        m_time.inPhysicsStep = true;
        m_time.deltaTime = float(step);
        m_time.time = m_time.physicsTime;
        callEach(FrameCallback::PhysicsStep, Phase::PhysicsStep, &Component::onPhysicsStep);
        for (auto& m : m_modules) m->physicsStep(float(step));
        m_time.physicsTime += step;
        m_time.inPhysicsStep = false;
        m_time.deltaTime = frameDelta;
        m_time.time = frameTime;
        // Runs after the restore, so sequences resumed here read the frame's time, not the step's.
        runSequences(WaitKind::PhysicsStep);
    }
    // With 5 steps of 0.125 s allowed and 1 s accumulated, the last 0.375 s is dropped; a rest of
    // one step or less is kept.
    if (steps == maxSteps && m_physicsAccumulator > step) m_physicsAccumulator = 0;  // too slow: drop the backlog
}

void Engine::runPendingStarts() {
    // An onStart may queue more components. They land in the emptied member queue and get a round
    // of their own, so this ends only when nothing waits.
    while (!m_startQueue.empty()) {
        auto queue = std::move(m_startQueue);
        m_startQueue.clear();
        std::stable_sort(queue.begin(), queue.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            Component* x = a.getOrNull();
            Component* y = b.getOrNull();
            // Dead references go last, and two dead ones compare equal, which keeps the strict
            // ordering the sort requires.
            if (!x || !y) return x != nullptr && y == nullptr;
            if (x->m_order != y->m_order) return x->m_order < y->m_order;
            return x->m_serial < y->m_serial;
        });
        for (auto& r : queue) {
            Component* c = r.getOrNull();
            if (!c) continue;
            // Cleared before the checks, so a component skipped below no longer counts as queued.
            c->m_startQueued = false;
            if (c->m_started || c->m_destroyQueued || !c->isActiveAndEnabled()) continue;
            // Set before the call, so an onStart that fails is not run again.
            c->m_started = true;
            guard(*c, Phase::Start, [c] { c->onStart(); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Components and activation

void Engine::reportCallbackError(const Component& c, std::string_view callback, std::string_view what, bool missingRef) {
    std::string where = c.m_object ? c.object().path() : std::string("?");
    Log::error(std::string(missingRef ? "MissingReferenceError" : "Exception") + " in " + c.type().name() + "." +
               std::string(callback) + " on '" + where + "': " + std::string(what));
}

}  // namespace ws
