#include "engine/animation/AnimationModule.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"

namespace ws {

void AnimationModule::attach(Engine& e) {
    m_engine = &e;
    e.assets().registerLoader<AnimationClip>(
        [](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> { return AnimationClip::load(name, dir); });
    AssetDatabase* assets = &e.assets();
    e.assets().registerLoader<AnimatorController>([assets](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        return AnimatorController::load(name, dir, assets);
    });
}

AnimationModule* AnimationModule::current() {
    if (!Engine::hasCurrent()) return nullptr;
    auto* m = Engine::current().module<AnimationModule>();
    static bool warned = false;
    if (!m && !warned) {
        Log::error("Animation: no animation module is installed");
        warned = true;
    }
    return m;
}

void AnimationModule::animate(float delta, float unscaledDelta) {
    if (!m_engine) return;
    m_animations.clear();
    m_animators.clear();
    for (Component* c : m_engine->components()) {
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        if (auto* a = dynamic_cast<Animation*>(c)) m_animations.push_back(a);
        else if (auto* s = dynamic_cast<Animator*>(c)) m_animators.push_back(s);
    }
    for (Animation* a : m_animations) m_engine->guard(*a, Phase::Frame, [&] { a->advance(delta, unscaledDelta); });
    for (Animator* a : m_animators) m_engine->guard(*a, Phase::Frame, [&] { a->advance(delta, unscaledDelta); });
    m_tweens.advance(delta);
}

}  // namespace ws
