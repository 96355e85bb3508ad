/*
 * Keeps two ordered lists of enabled components and steps them on each animate call: players, then
 * state machines, then tweens. A component stores its slot, so leaving takes one lookup and puts a
 * null in the list; the next pass closes the gaps and renumbers the slots. attach has to run
 * first, since animate does nothing without an engine.
 */
#include "engine/animation/AnimationModule.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"

namespace ws {

template <class T>
void AnimationModule::List<T>::add(T& c, AnimationModule* m) {
    // A component already registered, here or with another module, is left alone, so a second
    // enable adds no duplicate entry.
    if (c.m_registration.module) return;
    c.m_registration = {m, items.size()};
    items.push_back(&c);
    ++count;
}

template <class T>
void AnimationModule::List<T>::remove(T& c) {
    AnimationRegistration& r = c.m_registration;
    // An unregistered component has slot 0, which may belong to another one, so the pointer must
    // match before the entry is cleared.
    if (r.slot < items.size() && items[r.slot] == &c) {
        items[r.slot] = nullptr;
        holes = true;
        --count;
    }
    r = {};
}

// Survivors move down in order and take their new index: slots 0, 2, 3 around a hole at 1 become
// 0, 1, 2. Runs before a walk, not during one, where moving entries down would make the walk skip
// some.
template <class T>
void AnimationModule::List<T>::compact() {
    if (!holes) return;
    size_t n = 0;
    for (T* c : items)
        if (c) {
            c->m_registration.slot = n;
            items[n++] = c;
        }
    items.resize(n);
    holes = false;
}

// Components can outlive the module; clearing their registration keeps a later disable from
// calling into it.
template <class T>
void AnimationModule::List<T>::forget() {
    for (T* c : items)
        if (c) c->m_registration = {};
    items.clear();
    count = 0;
}

AnimationModule::~AnimationModule() {
    m_animations.forget();
    m_animators.forget();
}

void AnimationModule::attach(Engine& e) {
    m_engine = &e;
    e.assets().registerLoader<AnimationClip>(
        [](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> { return AnimationClip::load(name, dir); });
    // The controller loader keeps this pointer because a controller loads its clips through the
    // same database.
    AssetDatabase* assets = &e.assets();
    e.assets().registerLoader<AnimatorController>([assets](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        return AnimatorController::load(name, dir, assets);
    });
    // Components enabled before the module came register now; later ones register themselves.
    for (Animation* a : e.findObjectsOfType<Animation>()) add(*a);
    for (Animator* a : e.findObjectsOfType<Animator>()) add(*a);
}

AnimationModule* AnimationModule::installed() {
    return Engine::hasCurrent() ? Engine::current().module<AnimationModule>() : nullptr;
}

AnimationModule* AnimationModule::current() {
    AnimationModule* m = installed();
    static bool warned = false;
    // Without an engine the message is not used up, so an early call does not silence a later one.
    if (!m && !warned && Engine::hasCurrent()) {
        Log::error("Animation: no animation module is installed");
        warned = true;
    }
    return m;
}

void AnimationModule::add(Animation& a) { m_animations.add(a, this); }
void AnimationModule::remove(Animation& a) { m_animations.remove(a); }
void AnimationModule::add(Animator& a) { m_animators.add(a, this); }
void AnimationModule::remove(Animator& a) { m_animators.remove(a); }

void AnimationModule::animate(float delta, float unscaledDelta) {
    if (!m_engine) return;
    // By index and up to today's length: components enabled meanwhile wait for the next frame.
    auto advanceAll = [&](auto& list, auto&& step) {
        list.compact();
        for (size_t i = 0, n = list.items.size(); i < n; ++i) {
            // Read by index on each turn, because a step may enable a component and push_back can
            // move the vector's storage.
            auto* c = list.items[i];
            // Destroyed this frame (removal comes at its end), or deactivated: skipped.
            if (!c || !c->isActiveAndEnabled()) continue;
            m_engine->guard(*c, Phase::Frame, [&] { step(*c); });
        }
    };
    // Camera views are collected at most once a call, and not at all when no active player has a
    // lod distance.
    bool viewsTaken = false;
    advanceAll(m_animations, [&](Animation& a) {
        int interval = 1;
        if (a.poseLodDistance > 0) {
            if (!viewsTaken) m_lod.refresh(*m_engine);
            viewsTaken = true;
            interval = m_lod.interval(a.transform().position(), a.poseLodDistance);
        }
        a.advance(delta, unscaledDelta, interval);
    });
    advanceAll(m_animators, [&](Animator& a) { a.advance(delta, unscaledDelta); });
    m_tweens.advance(delta);
}

}  // namespace ws
