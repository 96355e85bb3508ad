/*
 * Turns a state's running time into a position inside its clip, according to the wrap mode that
 * applies.
 */
#include "engine/animation/AnimationState.h"

#include "engine/math/MathUtil.h"

namespace ws {

WrapMode AnimationState::effectiveWrapMode() const {
    if (length() <= 0) return WrapMode::Once;
    if (wrapMode != WrapMode::Default) return wrapMode;
    AnimationClip* c = clip();
    return c && c->wrapMode != WrapMode::Default ? c->wrapMode : WrapMode::Once;
}

float AnimationState::clipTime() const {
    float len = length();
    if (len <= 0) return 0;
    // With length 1, time 2.5 loops to 0.5, and time 1.25 in ping-pong runs back to 0.75.
    switch (effectiveWrapMode()) {
        case WrapMode::Loop: return math::repeat(time, len);
        case WrapMode::PingPong: return math::pingPong(time, len);
        default: return math::clamp(time, 0.0f, len);
    }
}

}  // namespace ws
