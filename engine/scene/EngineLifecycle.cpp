/*
 * Drives components and objects from creation to removal. Creation and enabling meet in
 * createAndEnable, whose per-component flags let each path call it again without repeating
 * onCreate or an unmatched onEnable. Removal has two stages: destroy only flags and queues, or
 * files a timed record, and endOfFrame drains the queues, runs the callbacks and marks things
 * dead. Dead objects and components then move to graveyards, so raw pointers gathered earlier in
 * the frame still point at memory until collectGarbage runs.
 */
#include "engine/scene/EngineInternal.h"

#include "engine/core/Log.h"

namespace ws {

// On an inactive object nothing runs yet; activate picks the component up once the object becomes
// active.
void Engine::onComponentAdded(Component& c) {
    if (c.object().activeInHierarchy()) createAndEnable(c);
}

void Engine::createAndEnable(Component& c) {
    if (!c.alive()) return;
    if (!c.m_created) {
        // Set before the callback, so an onCreate that toggles its own component or object cannot
        // run onCreate a second time. A disabled component on an active object is still created
        // here.
        c.m_created = true;
        c.m_serial = ++m_serial;
        m_index.created(c);
        guard(c, Phase::Create, [&c] { c.onCreate(); });
    }
    // Read afresh after onCreate, which may have disabled the component or deactivated its object.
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
    // Cleared first, so a nested disable from onDisable returns early and each onEnable is paired
    // with one onDisable.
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


void Engine::activate(SceneObject& root) {
    std::vector<Component*> comps;
    // Callbacks may change the tree, so the components are gathered before any runs. The sort is
    // stable: equal execution orders keep parents before children.
    collectActive(root, comps);
    sortByOrder(comps);
    for (Component* c : comps)
        if (c->object().activeInHierarchy()) createAndEnable(*c);
}

void Engine::deactivate(SceneObject& root) {
    std::vector<Component*> comps;
    // The active flags are already down by now, so collectActive would find nothing;
    // disableComponent skips whatever was never enabled.
    collectAll(root, comps);
    for (Component* c : comps)
        if (!c->object().activeInHierarchy()) disableComponent(*c);
}

void Engine::activeChanged(SceneObject& o, bool nowActive) {
    if (nowActive) activate(o);
    else deactivate(o);
}

void Engine::mergeIncoming() { m_index.merge(); }

void Engine::collectGarbage() {
    // The index must let go of dead components before their memory is freed.
    m_index.purge();
    m_componentGraveyard.clear();
    m_graveyard.clear();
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
    // Persistence applies to whole trees: passing a child moves its root and everything under it.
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
        // Nothing is flagged yet, so the object keeps running. With time 10 and delay 2.5 it is
        // due at 12.5 and goes in the first endOfFrame at or past that time.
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
    // The whole subtree is disabled before the first onDestroy, so no onDestroy runs beside a
    // still enabled sibling. Components that were never created get neither callback.
    for (Component* c : comps) disableComponent(*c);
    for (Component* c : comps)
        if (c->m_created) guard(*c, Phase::Destroy, [c] { c->onDestroy(); });
}

void Engine::markSubtreeDead(SceneObject& o) {
    // Handles test false from here on; memory goes once nothing iterates over it.
    forSubtree(o, [this](SceneObject& x) {
        x.markDead();
        x.m_activeInHierarchy = false;
        for (auto& c : x.m_components) {
            c->markDead();
            if (c->m_created) m_index.died(*c);
        }
    });
}

void Engine::destroyNow(SceneObject& o) {
    if (!o.alive()) return;
    // Callbacks come before the dead mark, so handles to the subtree still resolve inside them.
    callOnDestroy(o);
    markSubtreeDead(o);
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
    // Freed at the end of the frame, once the component lists have dropped it; anything left
    // unowned was never attached.
    if (owned) m_graveyard.push_back(std::move(owned));
}

void Engine::destroyComponentNow(Component& c) {
    if (!c.alive()) return;
    disableComponent(c);
    if (c.m_created) guard(c, Phase::Destroy, [&c] { c.onDestroy(); });
    c.markDead();
    if (c.m_created) m_index.died(c);
    auto& list = c.object().m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        m_componentGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
}

void Engine::endOfFrame() {
    // Runs before the queues are drained, so a destroy requested by a resuming sequence takes
    // effect this frame.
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
        // Callbacks may queue further removals, so each pass works on a moved-out list and the
        // loop repeats until both queues stay empty.
        auto comps = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (auto& c : comps)
            if (Component* p = c.getOrNull()) destroyComponentNow(*p);
        auto objs = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (auto& o : objs)
            if (SceneObject* p = o.getOrNull()) destroyNow(*p);
    }
    collectGarbage();
    std::erase_if(m_invokes, [](const auto& i) { return i->done || !i->target; });
    std::erase_if(m_sequences, [this](const auto& r) { return r->finished || sequenceOwnerGone(*r); });
}

}  // namespace ws
