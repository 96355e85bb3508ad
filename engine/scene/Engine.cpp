#include "engine/scene/Engine.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

namespace ws {

namespace {
Engine* g_current = nullptr;

/// Calls `f` on `o` and every descendant, parents first.
template <class F>
void forSubtree(SceneObject& o, F&& f) {
    f(o);
    for (const auto& ch : o.children()) forSubtree(*ch, f);
}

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

struct Engine::Invocation {
    Ref<Component> target;
    std::string method;
    double due = 0;
    float repeat = -1;
    bool done = false;
};

struct Engine::Running {
    Ref<Component> owner;
    std::string name;
    Sequence::Handle root;
    std::vector<Sequence::Handle> stack;  // root first; nested sequences are owned by their callers
    bool finished = false;
    ~Running() {
        if (root) root.destroy();
    }
};

struct Engine::Pending {
    std::string scene;
    Ref<SceneObject> object;
    Ref<Component> component;
    double due = 0;
};

Engine::Engine(TypeRegistry& types) : m_types(types) {
    g_current = this;
    m_start = m_last = std::chrono::steady_clock::now();
    m_persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // Components see onDisable/onDestroy for an orderly shutdown, then modules go.
    if (m_scene) unloadActiveScene();
    auto persistent = std::move(m_persistent);
    for (auto& r : persistent) destroyNow(*r);
    m_sequences.clear();
    m_invokes.clear();
    m_prefabs.clear();
    m_modules.clear();
    if (g_current == this) g_current = nullptr;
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
    std::vector<std::string> list;
    if (const Data* scenes = doc.find("scenes"); scenes && scenes->isArray())
        for (const auto& s : scenes->items)
            if (s.isString()) list.push_back(s.text);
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
    runPendingStarts();                              // 6
    callEach(Phase::Frame, &Component::onFrame);
    runInvokes();                                    // 7
    runSequences(WaitKind::NextFrame);
    for (auto& m : m_modules) m->animate(m_time.deltaTime, m_time.unscaledDeltaTime);  // 8
    callEach(Phase::LateFrame, &Component::onLateFrame);  // 9
    for (auto& m : m_modules) m->visibility();       // 10
    callEach(Phase::DrawGui, &Component::onDrawGui);  // 11
    for (auto& m : m_modules) m->drawGui();
    endOfFrame();                                    // 12
    for (auto& m : m_modules) m->endFrame();
}

void Engine::callEach(Phase phase, void (Component::*callback)()) {
    // By index: components created meanwhile wait in m_incoming, so the list does not move.
    mergeIncoming();
    for (size_t i = 0; i < m_live.size(); ++i) {
        Component* c = m_live[i];
        if (c->m_started && c->isActiveAndEnabled()) guard(*c, phase, [c, callback] { (c->*callback)(); });
    }
}

void Engine::advanceClock() {
    auto now = std::chrono::steady_clock::now();
    double unscaled;
    if (m_fixedFrameStep > 0) {
        unscaled = m_fixedFrameStep;
        m_time.realtime += unscaled;
    } else {
        unscaled = std::chrono::duration<double>(now - m_last).count();
        m_time.realtime = std::chrono::duration<double>(now - m_start).count();
    }
    m_last = now;
    if (m_time.frameCount == 0 && m_fixedFrameStep <= 0) unscaled = 0;  // the first frame has no past
    m_time.unscaledDeltaTime = float(unscaled);
    m_time.unscaledTime += unscaled;
    float ts = m_time.timeScale < 0 ? 0 : m_time.timeScale;
    m_time.deltaTime = std::min(float(unscaled), m_time.maximumDeltaTime) * ts;
    m_time.time += m_time.deltaTime;
    ++m_time.frameCount;
}

void Engine::physicsPhase() {
    m_physicsAccumulator += m_time.deltaTime;
    const double step = m_time.fixedDeltaTime;
    if (step <= 0) return;
    const int maxSteps = std::max(1, int(m_time.maximumDeltaTime / step) + 1);
    int steps = 0;
    float frameDelta = m_time.deltaTime;
    double frameTime = m_time.time;
    // A tiny epsilon keeps 0.02 + 0.02 + ... from losing a step to rounding.
    while (m_physicsAccumulator + 1e-9 >= step && steps < maxSteps) {
        m_physicsAccumulator -= step;
        ++steps;
        runPendingStarts();
        m_time.inPhysicsStep = true;
        m_time.deltaTime = float(step);
        m_time.time = m_time.physicsTime;
        callEach(Phase::PhysicsStep, &Component::onPhysicsStep);
        for (auto& m : m_modules) m->physicsStep(float(step));
        m_time.physicsTime += step;
        m_time.inPhysicsStep = false;
        m_time.deltaTime = frameDelta;
        m_time.time = frameTime;
        runSequences(WaitKind::PhysicsStep);
    }
    if (steps == maxSteps && m_physicsAccumulator > step) m_physicsAccumulator = 0;  // too slow: drop the backlog
}

void Engine::runPendingStarts() {
    while (!m_startQueue.empty()) {
        auto queue = std::move(m_startQueue);
        m_startQueue.clear();
        std::stable_sort(queue.begin(), queue.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            Component* x = a.getOrNull();
            Component* y = b.getOrNull();
            if (!x || !y) return x != nullptr && y == nullptr;
            if (x->m_order != y->m_order) return x->m_order < y->m_order;
            return x->m_serial < y->m_serial;
        });
        for (auto& r : queue) {
            Component* c = r.getOrNull();
            if (!c) continue;
            c->m_startQueued = false;
            if (c->m_started || c->m_destroyQueued || !c->isActiveAndEnabled()) continue;
            c->m_started = true;
            guard(*c, Phase::Start, [c] { c->onStart(); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Components and activation

void Engine::onComponentAdded(Component& c) {
    if (c.object().activeInHierarchy()) createAndEnable(c);
}

void Engine::createAndEnable(Component& c) {
    if (!c.alive()) return;
    if (!c.m_created) {
        c.m_created = true;
        c.m_serial = ++m_serial;
        m_incoming.push_back(&c);
        guard(c, Phase::Create, [&c] { c.onCreate(); });
    }
    if (c.alive() && c.m_enabled && c.object().activeInHierarchy() && !c.m_enabledCalled) {
        c.m_enabledCalled = true;
        guard(c, Phase::Enable, [&c] { c.onEnable(); });
        if (!c.m_started && !c.m_startQueued) {
            c.m_startQueued = true;
            m_startQueue.emplace_back(&c);
        }
    }
}

void Engine::disableComponent(Component& c) {
    if (!c.m_enabledCalled) return;
    c.m_enabledCalled = false;
    guard(c, Phase::Disable, [&c] { c.onDisable(); });
}

void Engine::setComponentEnabled(Component& c, bool on) {
    if (on) {
        if (c.object().activeInHierarchy()) createAndEnable(c);
    } else {
        disableComponent(c);
    }
}

namespace {
void collectActive(SceneObject& o, std::vector<Component*>& out) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) out.push_back(c.get());
    for (const auto& ch : o.children()) collectActive(*ch, out);
}
void collectAll(SceneObject& o, std::vector<Component*>& out) {
    for (const auto& c : o.components()) out.push_back(c.get());
    for (const auto& ch : o.children()) collectAll(*ch, out);
}
void sortByOrder(std::vector<Component*>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Component* a, const Component* b) {
        return a->type().executionOrder() < b->type().executionOrder();
    });
}
}  // namespace

void Engine::activate(SceneObject& root) {
    std::vector<Component*> comps;
    collectActive(root, comps);
    sortByOrder(comps);
    for (Component* c : comps)
        if (c->object().activeInHierarchy()) createAndEnable(*c);
}

void Engine::deactivate(SceneObject& root) {
    std::vector<Component*> comps;
    collectAll(root, comps);
    for (Component* c : comps)
        if (!c->object().activeInHierarchy()) disableComponent(*c);
}

void Engine::activeChanged(SceneObject& o, bool nowActive) {
    if (nowActive) activate(o);
    else deactivate(o);
}

void Engine::mergeIncoming() {
    if (m_needsPurge) purgeDead();
    if (m_incoming.empty()) return;
    auto key = [](const Component* c) { return std::make_pair(c->m_order, c->m_serial); };
    std::stable_sort(m_incoming.begin(), m_incoming.end(), [&](auto* a, auto* b) { return key(a) < key(b); });
    size_t mid = m_live.size();
    m_live.insert(m_live.end(), m_incoming.begin(), m_incoming.end());
    m_incoming.clear();
    std::inplace_merge(m_live.begin(), m_live.begin() + long(mid), m_live.end(),
                       [&](auto* a, auto* b) { return key(a) < key(b); });
}

void Engine::purgeDead() {
    m_needsPurge = false;
    std::erase_if(m_live, [](Component* c) { return !c->alive(); });
    std::erase_if(m_incoming, [](Component* c) { return !c->alive(); });
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(std::move(name));
    SceneObject* p = o.get();
    if (parent) {
        p->m_parent = parent;
        parent->m_children.push_back(std::move(o));
        p->attachToScene(parent->m_scene);
        p->refreshActive();
    } else {
        if (!m_scene) newScene();
        m_scene->addRoot(std::move(o));
    }
    return p;
}

void Engine::dontDestroyOnLoad(SceneObject& o) {
    SceneObject& r = o.root();
    if (r.m_persistent || !r.m_scene || r.m_scene != m_scene.get()) return;
    auto owned = m_scene->detachRoot(&r);
    if (!owned) return;
    r.m_persistent = true;
    r.m_scene = m_persistentScene.get();
    forSubtree(r, [&](SceneObject& x) { x.m_scene = m_persistentScene.get(); });
    m_persistent.push_back(std::move(owned));
}

void Engine::destroy(SceneObject* o, float delay) {
    if (!o || !o->alive()) return;
    if (delay > 0) {
        auto p = std::make_unique<Pending>();
        p->object = Ref<SceneObject>(o);
        p->due = m_time.time + delay;
        m_delayedDestroys.push_back(std::move(p));
        return;
    }
    if (o->m_destroyQueued) return;
    // The whole subtree is on its way out: nothing in it starts any more.
    forSubtree(*o, [](SceneObject& x) {
        x.m_destroyQueued = true;
        for (auto& c : x.m_components) c->m_destroyQueued = true;
    });
    m_destroyObjects.emplace_back(o);
}

void Engine::destroy(Component* c, float delay) {
    if (!c || !c->alive()) return;
    if (delay > 0) {
        auto p = std::make_unique<Pending>();
        p->component = Ref<Component>(c);
        p->due = m_time.time + delay;
        m_delayedDestroys.push_back(std::move(p));
        return;
    }
    if (c->m_destroyQueued) return;  // already going, alone or with its object
    c->m_destroyQueued = true;
    m_destroyComponents.emplace_back(c);
}

void Engine::callOnDestroy(SceneObject& o) {
    std::vector<Component*> comps;
    collectAll(o, comps);
    for (Component* c : comps) disableComponent(*c);
    for (Component* c : comps)
        if (c->m_created) guard(*c, Phase::Destroy, [c] { c->onDestroy(); });
}

void Engine::markSubtreeDead(SceneObject& o) {
    // Handles test false from here on; memory goes once nothing iterates over it.
    forSubtree(o, [](SceneObject& x) {
        x.markDead();
        x.m_activeInHierarchy = false;
        for (auto& c : x.m_components) c->markDead();
    });
}

void Engine::destroyNow(SceneObject& o) {
    if (!o.alive()) return;
    callOnDestroy(o);
    markSubtreeDead(o);
    purgeDead();
    std::unique_ptr<SceneObject> owned;
    if (o.m_parent) {
        auto& sib = o.m_parent->m_children;
        auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& c) { return c.get() == &o; });
        if (it != sib.end()) { owned = std::move(*it); sib.erase(it); }
    } else if (o.m_persistent) {
        auto it = std::find_if(m_persistent.begin(), m_persistent.end(), [&](const auto& c) { return c.get() == &o; });
        if (it != m_persistent.end()) { owned = std::move(*it); m_persistent.erase(it); }
    } else if (o.m_scene) {
        owned = o.m_scene->detachRoot(&o);
    }
    // `owned` frees the hierarchy here; anything left unowned was never attached.
}

void Engine::destroyComponentNow(Component& c) {
    if (!c.alive()) return;
    disableComponent(c);
    if (c.m_created) guard(c, Phase::Destroy, [&c] { c.onDestroy(); });
    c.markDead();
    purgeDead();
    auto& list = c.object().m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::endOfFrame() {
    runSequences(WaitKind::EndOfFrame);
    for (auto& p : m_delayedDestroys) {
        if (p->due > m_time.time) continue;
        if (p->object) destroy(p->object.getOrNull());
        if (p->component) destroy(p->component.getOrNull());
        p->object.reset();
        p->component.reset();
    }
    std::erase_if(m_delayedDestroys, [](const auto& p) { return !p->object && !p->component; });
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        auto comps = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (auto& c : comps)
            if (Component* p = c.getOrNull()) destroyComponentNow(*p);
        auto objs = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (auto& o : objs)
            if (SceneObject* p = o.getOrNull()) destroyNow(*p);
    }
    std::erase_if(m_invokes, [](const auto& i) { return i->done || !i->target; });
    std::erase_if(m_sequences, [this](const auto& r) { return r->finished || sequenceOwnerGone(*r); });
}

void Engine::reportCallbackError(const Component& c, std::string_view callback, std::string_view what, bool missingRef) {
    std::string where = c.m_object ? c.object().path() : std::string("?");
    Log::error(std::string(missingRef ? "MissingReferenceError" : "Exception") + " in " + c.type().name() + "." +
               std::string(callback) + " on '" + where + "': " + std::string(what));
}

// ---------------------------------------------------------------------------------------------
// Scheduling

void Engine::invoke(Component& c, std::string_view method, float delay, float repeat) {
    auto inv = std::make_unique<Invocation>();
    inv->target = Ref<Component>(&c);
    inv->method = std::string(method);
    inv->due = m_time.time + std::max(0.0f, delay);
    inv->repeat = repeat;
    m_invokes.push_back(std::move(inv));
}

void Engine::cancelInvoke(Component& c, std::string_view method) {
    for (auto& i : m_invokes)
        if (i->target.raw() == &c && (method.empty() || i->method == method)) i->done = true;
}

bool Engine::isInvoking(const Component& c, std::string_view method) const {
    for (const auto& i : m_invokes)
        if (!i->done && i->target.raw() == &c && i->target && (method.empty() || i->method == method)) return true;
    return false;
}

void Engine::runInvokes() {
    size_t n = m_invokes.size();
    for (size_t k = 0; k < n; ++k) {
        Invocation* i = m_invokes[k].get();
        if (i->done) continue;
        Component* c = i->target.getOrNull();
        if (!c) { i->done = true; continue; }
        if (m_time.time + 1e-9 < i->due) continue;
        if (i->repeat > 0) i->due += i->repeat;
        else i->done = true;
        std::string method = i->method;
        guard(*c, Phase::Invoke, [&] {
            if (!invokeByName(*c, method, {}))
                Log::error("delayed call: no method '" + method + "' on " + c->type().name());
        });
    }
}

void Engine::startSequence(Component& owner, Sequence seq, std::string_view name) {
    if (!seq.valid()) return;
    if (!owner.alive() || !owner.object().activeInHierarchy()) {
        Log::warning("sequence '" + std::string(name) + "' not started: its object is inactive");
        return;
    }
    auto r = std::make_unique<Running>();
    r->owner = Ref<Component>(&owner);
    r->name = std::string(name);
    r->root = seq.release();
    r->stack.push_back(r->root);
    Running* p = r.get();
    m_sequences.push_back(std::move(r));
    resume(*p);
}

void Engine::stopSequences(Component& owner, std::string_view name) {
    for (auto& r : m_sequences)
        if (r->owner.raw() == &owner && (name.empty() || r->name == name)) r->finished = true;
}

bool Engine::sequenceOwnerGone(const Running& r) const {
    Component* c = r.owner.getOrNull();
    return !c || !c->object().activeInHierarchy();
}

void Engine::resume(Running& r) {
    Component* owner = r.owner.getOrNull();
    while (!r.finished && !r.stack.empty()) {
        Sequence::Handle top = r.stack.back();
        top.resume();
        if (auto err = top.promise().error) {
            top.promise().error = nullptr;
            r.finished = true;
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                if (owner) reportCallbackError(*owner, "sequence " + r.name, e.what(), dynamic_cast<const MissingReferenceError*>(&e) != nullptr);
            } catch (...) {
                if (owner) reportCallbackError(*owner, "sequence " + r.name, "unknown exception", false);
            }
            return;
        }
        if (top.done()) {
            r.stack.pop_back();
            continue;  // the caller of a nested sequence goes on at once
        }
        WaitState& w = top.promise().wait;
        switch (w.kind) {
            case WaitKind::Sequence: {
                auto nested = Sequence::Handle::from_address(w.nested);
                w.kind = WaitKind::None;
                if (!nested.done()) r.stack.push_back(nested);
                continue;
            }
            case WaitKind::ScaledSeconds: w.until = m_time.time + w.seconds; break;
            case WaitKind::RealSeconds: w.until = m_time.realtime + w.seconds; break;
            default: break;
        }
        w.frame = m_time.frameCount;
        return;
    }
    r.finished = true;
}

void Engine::runSequences(WaitKind kind) {
    size_t n = m_sequences.size();
    for (size_t k = 0; k < n; ++k) {
        Running* r = m_sequences[k].get();
        if (r->finished) continue;
        if (sequenceOwnerGone(*r)) { r->finished = true; continue; }
        const WaitState& w = r->stack.back().promise().wait;
        bool due = false;
        if (kind == WaitKind::NextFrame) {
            switch (w.kind) {
                case WaitKind::NextFrame: due = w.frame < m_time.frameCount; break;
                case WaitKind::ScaledSeconds: due = m_time.time + 1e-9 >= w.until && w.frame < m_time.frameCount; break;
                case WaitKind::RealSeconds: due = m_time.realtime + 1e-9 >= w.until && w.frame < m_time.frameCount; break;
                case WaitKind::Operation: due = !w.op || w.op->isDone(); break;
                default: break;
            }
        } else {
            due = w.kind == kind;
        }
        if (due) resume(*r);
    }
    std::erase_if(m_sequences, [](const auto& r) { return r->finished; });
}

WaitAwaiter waitFor(std::shared_ptr<AsyncOperation> op) {
    WaitState w{WaitKind::Operation};
    w.op = std::move(op);
    return {w};
}

// ---------------------------------------------------------------------------------------------
// Finds

void Engine::forEachObject(const std::function<void(SceneObject&)>& f) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (!o.alive()) return;
        f(o);
        for (size_t i = 0; i < o.m_children.size(); ++i) walk(*o.m_children[i]);
    };
    if (m_scene)
        for (size_t i = 0; i < m_scene->roots().size(); ++i) walk(*m_scene->roots()[i]);
    for (size_t i = 0; i < m_persistent.size(); ++i) walk(*m_persistent[i]);
}

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    });
    return out;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    auto v = findObjectsWithTag(tag);
    return v.empty() ? nullptr : v.front();
}

SceneObject* Engine::find(std::string_view nameOrPath, bool includeInactive) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* o = m_scene ? m_scene->find(nameOrPath) : nullptr;
        if (!o) o = m_persistentScene->find(nameOrPath);
        if (!o) {
            for (const auto& r : m_persistent)
                if (nameOrPath.substr(0, nameOrPath.find('/')) == r->name())
                    if ((o = r->find(nameOrPath.substr(nameOrPath.find('/') + 1)))) break;
        }
        return o && (includeInactive || o->activeInHierarchy()) ? o : nullptr;
    }
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.name() == nameOrPath && (includeInactive || o.activeInHierarchy())) found = &o;
    });
    return found;
}

std::vector<SceneObject*> Engine::findAllNamed(std::string_view name) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.name() == name) out.push_back(&o);
    });
    return out;
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& Engine::newScene(const std::string& name) {
    if (m_scene) unloadActiveScene();
    m_scene = std::make_unique<Scene>(name, buildIndexOf(name));
    return *m_scene;
}

void Engine::loadScene(std::string_view name) {
    m_pendingLoad = std::make_unique<Pending>();
    m_pendingLoad->scene = std::string(name);
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(m_buildList.size())) {
        Log::error("no scene at build position " + std::to_string(buildIndex));
        return;
    }
    loadScene(m_buildList[size_t(buildIndex)]);
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->m_scene = std::string(name);
    m_asyncLoad = op;
    m_asyncPrepared.reset();
    return op;
}

void Engine::unloadActiveScene() {
    if (!m_scene) return;
    for (auto& m : m_modules) m->sceneUnloading(*m_scene);
    // Roots go in order; each gets onDisable/onDestroy before anything is freed.
    std::vector<SceneObject*> roots;
    for (auto& r : m_scene->roots()) roots.push_back(r.get());
    for (SceneObject* r : roots) callOnDestroy(*r);
    for (SceneObject* r : roots) markSubtreeDead(*r);
    purgeDead();
    m_startQueue.erase(std::remove_if(m_startQueue.begin(), m_startQueue.end(), [](auto& r) { return !r; }), m_startQueue.end());
    std::erase_if(m_sequences, [](const auto& r) { return !r->owner; });
    std::erase_if(m_invokes, [](const auto& i) { return !i->target; });
    m_scene.reset();
}

bool Engine::swapScene(std::unique_ptr<Scene> next) {
    unloadActiveScene();
    m_scene = std::move(next);
    std::vector<Component*> comps;
    for (const auto& r : m_scene->roots()) r->refreshActive();
    for (const auto& r : m_scene->roots()) collectActive(*r, comps);
    sortByOrder(comps);
    for (Component* c : comps)
        if (c->object().activeInHierarchy()) createAndEnable(*c);
    mergeIncoming();
    for (auto& m : m_modules) m->sceneLoaded(*m_scene);
    return true;
}

bool Engine::loadSceneNow(std::string_view name) {
    auto scene = SceneLoader::loadScene(*this, std::string(name));
    if (!scene) return false;
    return swapScene(std::move(scene));
}

bool Engine::loadSceneFromData(const std::string& name, const Data& doc, const std::string& file) {
    auto scene = SceneLoader::buildScene(*this, name, doc, file);
    if (!scene) return false;
    return swapScene(std::move(scene));
}

void Engine::switchScenes() {
    if (m_pendingLoad) {
        auto p = std::move(m_pendingLoad);
        if (auto scene = SceneLoader::loadScene(*this, p->scene)) {
            if (m_asyncLoad) { m_asyncLoad->m_failed = true; m_asyncLoad.reset(); m_asyncPrepared.reset(); }
            swapScene(std::move(scene));
        }
        return;
    }
    if (!m_asyncLoad) return;
    auto op = m_asyncLoad;
    if (!op->m_prepared) {
        // Reading and building take this frame; the scene waits, inactive, for its activation.
        m_asyncPrepared = SceneLoader::loadScene(*this, op->m_scene);
        op->m_prepared = true;
        if (!m_asyncPrepared) {
            op->m_failed = true;
            m_asyncLoad.reset();
            return;
        }
        op->m_progress = 0.9f;
        return;
    }
    if (op->m_allowActivation && m_asyncPrepared) {
        auto scene = std::move(m_asyncPrepared);
        m_asyncLoad.reset();
        swapScene(std::move(scene));
        op->m_progress = 1.0f;
        op->m_done = true;
    }
}

SceneObject* Engine::prefab(std::string_view name) {
    for (const auto& [n, p] : m_prefabs)
        if (n == name) return p.get();
    auto root = SceneLoader::loadPrefab(*this, std::string(name));
    // A broken prefab is remembered too, so its error is logged once.
    m_prefabs.emplace_back(std::string(name), std::move(root));
    return m_prefabs.back().second.get();
}

SceneObject* Engine::clone(const SceneObject& source, SceneObject* parent) {
    return clone(source, source.transform().position(), source.transform().rotation(), parent);
}

SceneObject* Engine::clone(const SceneObject& source, Vec3 position, Quat rotation, SceneObject* parent) {
    CloneMap map;
    auto copy = cloneDetached(source, map);
    copy->setName(source.name() + "(Clone)");
    SceneObject* p = copy.get();
    if (parent) {
        p->m_parent = parent;
        parent->m_children.push_back(std::move(copy));
        p->attachToScene(parent->m_scene);
    } else {
        if (!m_scene) newScene();
        m_scene->addRoot(std::move(copy));
    }
    p->refreshActive();
    p->transform().setPosition(position);
    p->transform().setRotation(rotation);
    if (p->activeInHierarchy()) activate(*p);
    return p;
}

}  // namespace ws
