// Animator: a small state machine over clips. Its controller (an AnimatorController asset, the
// `controller` field, "quadruped" for content/animators/quadruped.json) lists parameters, states
// with clips and transitions with conditions; the game sets the parameters and the animator
// cross-fades between states. Each frame (frame step 8, while enabled) it takes the first
// transition whose conditions hold (from any state first, then from the current state, in file
// order), consumes the triggers it tested, and advances its clip player by delta x speed.
//
//   animator->setFloat("Speed", agent->velocity().length());
//   animator->setTrigger("Attack");
//
// Unknown parameter names give a warning once each and read as 0. Depends on engine/animation
// (ClipPlayer, AnimatorController) and engine/scene. Limits: see AnimatorController.h.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T>
class TypeBuilder;

class Animator : public Component {
public:
    /// The state machine; set in code, the animator restarts in its default state.
    Ref<AnimatorController> controller;
    /// Playback rate of every state (default 1).
    float speed = 1;
    /// Always animate (default), or write the pose only while seen (as Animation decides it).
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;
    /// Runs on unscaled time (default false).
    bool unscaledTime = false;

    void setFloat(const std::string& name, float value);
    /// The parameter's value (bools and triggers read 1 or 0); 0 for an unknown name.
    float getFloat(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name);
    /// Sets a trigger; it stays set until a transition tests it or resetTrigger clears it.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool hasParameter(const std::string& name);

    /// Jumps to the state `name` (cross-fading over `fadeLength` seconds); false, with a warning,
    /// when there is no such state.
    bool play(const std::string& name, float fadeLength = 0);
    /// The current state's name ("" without a controller).
    const std::string& currentStateName();
    bool isInState(const std::string& name);
    /// Normalized time of the current state (0 when it has no clip).
    float currentNormalizedTime();
    /// A transition's cross-fade is still running.
    bool isInTransition() const { return m_transitionLeft > 0; }

    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    void onBecameVisible() override { m_visible = true; }
    void onBecameInvisible() override { m_visible = false; }

    /// Called by the animation module once a frame.
    void advance(float delta, float unscaledDelta);
    ClipPlayer& player() { return m_player; }

    static void reflect(TypeBuilder<Animator>& t);

private:
    friend class AnimationModule;
    /// Builds the player's states and parameter values when the controller changes.
    bool ensureController();
    int parameter(const std::string& name);
    bool conditionsHold(const AnimatorTransition& t);
    void enter(int state, float fade);

    ClipPlayer m_player;
    const AnimatorController* m_built = nullptr;
    std::vector<float> m_values;
    std::vector<std::string> m_warned;
    int m_state = -1;
    float m_transitionLeft = 0;
    bool m_visible = true;
    AnimationRegistration m_registration;
};

}  // namespace ws
