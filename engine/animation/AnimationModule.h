// AnimationModule: puts clip players, animators and tweens into the frame. Animation and Animator
// components register here while enabled; at the animation phase (frame step 8) the module
// advances the registered Animations, then the registered Animators (each inside the callback
// guard, in the order they were enabled), then the running tweens, all by the scaled delta
// (unscaled for components that ask). A player with nothing to play costs a check; one with a
// pose lod distance writes its pose less often far from the cameras (see PoseLod). It registers
// the asset loaders for clips (content/animations/NAME.json) and controllers
// (content/animators/NAME.json), so add it before loading scenes that name them.
//
// Depends on engine/animation and engine/scene.
#pragma once

#include <vector>

#include "engine/animation/PoseLod.h"
#include "engine/animation/TweenRunner.h"
#include "engine/scene/Engine.h"

namespace ws {

class Animation;
class Animator;
class AnimationModule;

/// Where a component sits in the module's list while it is registered.
struct AnimationRegistration {
    AnimationModule* module = nullptr;
    size_t slot = 0;
};

class AnimationModule : public EngineModule {
public:
    ~AnimationModule() override;
    void attach(Engine& e) override;
    void animate(float delta, float unscaledDelta) override;

    /// The running tweens.
    TweenRunner& tweens() { return m_tweens; }
    /// The module of the current engine, or nullptr (with an error in the log, once).
    static AnimationModule* current();
    /// As current(), but quiet: for components that merely register when there is one.
    static AnimationModule* installed();

    // Registration, for Animation and Animator (called from their enable and disable).
    void add(Animation& a);
    void remove(Animation& a);
    void add(Animator& a);
    void remove(Animator& a);
    /// The cameras as the last animation phase found them (see PoseLod::viewDistance).
    const PoseLod& poseLod() const { return m_lod; }
    /// Registered players and animators.
    int animationCount() const { return m_animations.count; }
    int animatorCount() const { return m_animators.count; }

private:
    // Entries keep their order; a removal leaves a hole that the next advance closes, so a list
    // may change while it is being walked.
    template <class T>
    struct List {
        std::vector<T*> items;
        int count = 0;
        bool holes = false;
        void add(T& c, AnimationModule* m);
        void remove(T& c);
        void compact();
        void forget();
    };

    Engine* m_engine = nullptr;
    TweenRunner m_tweens;
    PoseLod m_lod;
    List<Animation> m_animations;
    List<Animator> m_animators;
};

}  // namespace ws
