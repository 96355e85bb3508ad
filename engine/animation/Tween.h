// Tweens: an object moved, turned or turned to face a point over a duration of scaled seconds, with
// an ease and an optional completion callback. The animation module runs them at frame step 8,
// after the clip players, so a tween wins over a clip on the same transform.
//
//   ws::Tween::moveTo(*camera, aimPoint, 0.5f, ws::Ease::EaseInOut, [this] { onArrived(); });
//   ws::Tween::lookTo(*head, deer->transform().position(), 0.3f);
//   ws::Tween::rotateTo(*door, ws::Vec3{0, 90, 0}, 1.0f, ws::Ease::Linear, {*this, "OnDoorOpen"});
//
// Positions and rotations are world values; the start is the object's pose when the tween begins.
// A new tween of a kind replaces the running one of that kind on that object (its callback does not
// run); lookTo is a rotation tween. Tweens of a destroyed object are dropped without a callback; a
// by-name callback whose component is gone is dropped too. With time scale 0 tweens hold. Without
// an animation module the object jumps to the end pose at once (with an error line, once).
//
// Depends on engine/scene (SceneObject, Transform, Engine). Limits: no delays, loops or paths.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace ws {

class Component;
class SceneObject;

/// How a tween's progress maps onto the way from start to end.
enum class Ease {
    Linear = 0,
    EaseIn = 1,    ///< starts slow (quadratic)
    EaseOut = 2,   ///< ends slow (quadratic)
    EaseInOut = 3  ///< starts and ends slow (smoothstep)
};

/// `t` (0..1, clamped) eased.
float applyEase(Ease ease, float t);

/// What a tween drives; one tween of each kind per object.
enum class TweenKind { Move, Rotate };

/// Runs when a tween completes: a function, or a by-name method of a component.
class TweenCallback {
public:
    TweenCallback() = default;
    template <class F>
        requires(std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, TweenCallback>)
    TweenCallback(F f) : m_function(std::move(f)) {}
    /// Calls `target`'s by-name method `method` (no argument); dropped if the component is gone.
    TweenCallback(Component& target, std::string method);

    explicit operator bool() const { return bool(m_function) || m_byName; }
    /// Runs it; exceptions are logged, never thrown.
    void operator()() const;

private:
    std::function<void()> m_function;
    Ref<Component> m_target;
    std::string m_method;
    bool m_byName = false;
};

/// Static facade the game calls; the tweens live in the current engine's animation module.
class Tween {
public:
    /// Moves `object` to the world `position` over `duration` scaled seconds.
    static void moveTo(SceneObject& object, Vec3 position, float duration, Ease ease = Ease::Linear, TweenCallback onComplete = {});
    /// Turns `object` to the world `rotation` along the shorter arc.
    static void rotateTo(SceneObject& object, Quat rotation, float duration, Ease ease = Ease::Linear, TweenCallback onComplete = {});
    /// As rotateTo, to world Euler angles in degrees.
    static void rotateTo(SceneObject& object, Vec3 eulerDegrees, float duration, Ease ease = Ease::Linear, TweenCallback onComplete = {});
    /// Turns `object` so its forward faces the world `point` (as seen when the tween starts), keeping
    /// its up toward world up. A point at the object's own position keeps its rotation.
    static void lookTo(SceneObject& object, Vec3 point, float duration, Ease ease = Ease::Linear, TweenCallback onComplete = {});
    /// Ends `object`'s tweens (of one kind) where they are, without callbacks.
    static void stop(const SceneObject& object);
    static void stop(const SceneObject& object, TweenKind kind);
    static bool isRunning(const SceneObject& object);
    static bool isRunning(const SceneObject& object, TweenKind kind);
};

}  // namespace ws
