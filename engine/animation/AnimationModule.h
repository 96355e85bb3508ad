// AnimationModule: puts clip players, animators and tweens into the frame. At the animation phase
// (frame step 8) it advances every enabled Animation, then every enabled Animator (each inside the
// callback guard), then the tweens, all by the scaled delta (unscaled for components that ask). It
// registers the asset loaders for clips (content/animations/NAME.json) and controllers
// (content/animators/NAME.json), so add it before loading scenes that name them.
//
// Depends on engine/animation and engine/scene. Limits: components are found by a scan of the
// engine's components each frame.
#pragma once

#include <vector>

#include "engine/animation/TweenRunner.h"
#include "engine/scene/Engine.h"

namespace ws {

class Animation;
class Animator;

class AnimationModule : public EngineModule {
public:
    void attach(Engine& e) override;
    void animate(float delta, float unscaledDelta) override;

    /// The running tweens.
    TweenRunner& tweens() { return m_tweens; }
    /// The module of the current engine, or nullptr (with an error in the log, once).
    static AnimationModule* current();

private:
    Engine* m_engine = nullptr;
    TweenRunner m_tweens;
    std::vector<Animation*> m_animations;  // scratch lists, kept to spare allocations
    std::vector<Animator*> m_animators;
};

}  // namespace ws
