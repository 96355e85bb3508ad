/*
 * Runs a controller's states on a clip player. Calls that need the controller go through
 * ensureController, so a changed controller is picked up at the next such call or frame. Numbers,
 * bools and triggers alike are floats in m_values, indexed like the controller's parameters, while
 * the player's states are found by name. advance takes at most one transition, enters its target
 * and then moves the player; while a fade runs, no transition is tried.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationModule.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace ws {

bool Animator::ensureController() {
    const AnimatorController* c = controller.getOrNull();
    // An unchanged controller costs one pointer comparison. A change drops the player, values,
    // current state and fade together, because the old indexes mean nothing in the new controller.
    if (c == m_built) return c != nullptr;
    m_built = c;
    m_player = ClipPlayer{};
    m_values.clear();
    m_state = -1;
    m_transitionLeft = 0;
    if (!c) return false;
    for (const auto& p : c->parameters) m_values.push_back(p.defaultValue);
    // A state without a loaded clip gets no player state, so lookups by its name must be checked
    // for null.
    for (const auto& st : c->states)
        if (AnimationClip* clip = st.clip.getOrNull()) {
            AnimationState& s = m_player.addClip(*clip, st.name);
            s.speed = st.speed;
            s.wrapMode = st.wrapMode;
        }
    if (!c->states.empty()) enter(c->defaultState, 0);
    return true;
}

void Animator::onEnable() {
    if (AnimationModule* m = AnimationModule::installed()) m->add(*this);
}

void Animator::onDisable() {
    if (m_registration.module) m_registration.module->remove(*this);
}

void Animator::enter(int state, float fade) {
    m_state = state;
    m_transitionLeft = fade;
    const std::string& name = m_built->states[size_t(state)].name;
    // Entered states start over, so exit times count from the entry. A state without a clip holds
    // the pose the others left.
    if (m_player.state(name)) m_player.crossFade(name, fade, true);
    else m_player.stop();
}

// Gives the index into m_values, or -1. m_warned survives a change of controller, so a name
// already reported stays quiet.
int Animator::parameter(const std::string& name) {
    if (!ensureController()) return -1;
    int i = m_built->parameterIndex(name);
    if (i < 0 && std::find(m_warned.begin(), m_warned.end(), name) == m_warned.end()) {
        Log::warning("Animator on '" + objectName() + "' has no parameter '" + name + "'");
        m_warned.push_back(name);
    }
    return i;
}

void Animator::setFloat(const std::string& name, float value) {
    // Infinity and NaN become 0; a stored NaN would fail both the > and the < test.
    if (int i = parameter(name); i >= 0) m_values[size_t(i)] = std::isfinite(value) ? value : 0.0f;
}

float Animator::getFloat(const std::string& name) {
    int i = parameter(name);
    return i >= 0 ? m_values[size_t(i)] : 0.0f;
}

void Animator::setBool(const std::string& name, bool value) { setFloat(name, value ? 1.0f : 0.0f); }
bool Animator::getBool(const std::string& name) { return getFloat(name) != 0; }
void Animator::setTrigger(const std::string& name) { setFloat(name, 1); }
void Animator::resetTrigger(const std::string& name) { setFloat(name, 0); }

bool Animator::hasParameter(const std::string& name) { return ensureController() && m_built->parameterIndex(name) >= 0; }

// Naming the current state restarts it. The jump does not wait for a running fade, but its own
// fade then holds back transitions.
bool Animator::play(const std::string& name, float fadeLength) {
    int i = ensureController() ? m_built->stateIndex(name) : -1;
    if (i < 0) {
        Log::warning("Animator on '" + objectName() + "' has no state '" + name + "'");
        return false;
    }
    enter(i, std::isfinite(fadeLength) ? std::max(0.0f, fadeLength) : 0.0f);
    return true;
}

const std::string& Animator::currentStateName() {
    static const std::string kNone;
    return ensureController() && m_state >= 0 ? m_built->states[size_t(m_state)].name : kNone;
}

bool Animator::isInState(const std::string& name) { return currentStateName() == name; }

float Animator::currentNormalizedTime() {
    if (!ensureController() || m_state < 0) return 0;
    AnimationState* s = m_player.state(m_built->states[size_t(m_state)].name);
    return s ? s->normalizedTime() : 0.0f;
}

bool Animator::conditionsHold(const AnimatorTransition& t) {
    // Exit time counts in clip lengths: 0.9 on a 2 second clip passes from 1.8 seconds on. A state
    // without a clip stays at 0, so a positive exit time is not reached there.
    if (t.exitTime >= 0 && currentNormalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        float v = m_values[size_t(c.parameter)];
        // Both comparisons are strict: with a threshold of 0.5, a value of exactly 0.5 passes
        // neither.
        switch (c.mode) {
            case AnimatorConditionMode::Greater: if (!(v > c.threshold)) return false; break;
            case AnimatorConditionMode::Less: if (!(v < c.threshold)) return false; break;
            case AnimatorConditionMode::False: if (v != 0) return false; break;
            default: if (v == 0) return false; break;  // True, Trigger
        }
    }
    return true;
}

void Animator::advance(float delta, float unscaledDelta) {
    if (!ensureController()) return;
    float dt = (unscaledTime ? unscaledDelta : delta) * speed;
    if (!std::isfinite(dt)) dt = 0;
    if (m_transitionLeft <= 0) {
        // Transitions from any state are tried before those of the current state.
        for (int pass = 0; pass < 2; ++pass) {
            const AnimatorTransition* fired = nullptr;
            for (const AnimatorTransition& t : m_built->transitions) {
                // The first pass leaves out transitions into the current state, which would
                // otherwise restart it whenever their conditions held. The second pass allows a
                // state to lead to itself.
                bool fromHere = pass == 0 ? t.from < 0 && t.to != m_state : t.from == m_state;
                if (fromHere && conditionsHold(t)) {
                    fired = &t;
                    break;
                }
            }
            if (!fired) continue;
            // Only the fired transition's triggers are cleared; one tested by a transition that
            // failed, or set during a fade, stays set.
            for (const AnimatorCondition& c : fired->conditions)
                if (c.mode == AnimatorConditionMode::Trigger) m_values[size_t(c.parameter)] = 0;
            enter(fired->to, fired->duration);
            break;
        }
    }
    // abs lets the fade run down in backward play too. The entry frame counts: a fade of 0.25 with
    // steps of 0.1 leaves 0.15, 0.05, then 0, and transitions are tried again in the fourth frame.
    m_transitionLeft = std::max(0.0f, m_transitionLeft - std::abs(dt));
    if (m_player.idle()) return;
    // The player is updated even when unseen, with write false, so only the pose is held back.
    bool write = cullingType == AnimationCullingType::AlwaysAnimate || Animation::seenByCameras(object(), m_visible);
    m_player.update(dt, object(), write, "Animator");
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("cullingType", &Animator::cullingType)
        .field("unscaledTime", &Animator::unscaledTime)
        .method("SetTrigger", &Animator::setTrigger)
        .method("ResetTrigger", &Animator::resetTrigger);
}

}  // namespace ws
