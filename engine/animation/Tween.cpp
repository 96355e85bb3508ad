/*
 * Starts, stops and queries move and rotate tweens on scene objects by handing them to the current
 * AnimationModule, which advances them. Each starting call fills a TweenDef and passes it to
 * startTween(), which applies the end value directly when no module is installed. Completion
 * callbacks hold either a function or a component with a method name.
 */
#include "engine/animation/Tween.h"

#include "engine/animation/AnimationModule.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Engine.h"

namespace ws {

// Input outside 0 to 1 is clamped first. At t = 0.25 EaseIn gives 0.0625, EaseOut 0.4375 and
// EaseInOut about 0.156.
float applyEase(Ease ease, float t) {
    t = math::clamp01(t);
    switch (ease) {
        case Ease::EaseIn: return t * t;
        case Ease::EaseOut: return 1 - (1 - t) * (1 - t);
        case Ease::EaseInOut: return t * t * (3 - 2 * t);
        default: return t;
    }
}

TweenCallback::TweenCallback(Component& target, std::string method) : m_target(&target), m_method(std::move(method)), m_byName(true) {}

void TweenCallback::operator()() const {
    if (m_byName) {
        // The component may be gone by the time the tween ends; the call is then dropped silently.
        // A method that can't be found is only a warning.
        Component* c = m_target.getOrNull();
        if (!c || !Engine::hasCurrent()) return;
        Engine::current().guard(*c, Phase::Invoke, [&] {
            if (!invokeByName(*c, m_method, {}))
                Log::warning("tween callback: " + c->type().name() + " on '" + c->objectName() + "' has no method '" + m_method + "'");
        });
        return;
    }
    if (!m_function) return;
    // Exceptions end here, so a failing callback can't unwind into the code that completes the
    // tween.
    try {
        m_function();
    } catch (const std::exception& e) {
        Log::error(std::string("tween callback failed: ") + e.what());
    } catch (...) {
        Log::error("tween callback failed: unknown exception");
    }
}

namespace {

// Starts the tween in the current module, or, with none installed, applies its end at once.
void startTween(SceneObject& object, TweenDef def) {
    if (AnimationModule* m = AnimationModule::current()) {
        m->tweens().start(object, std::move(def));
        return;
    }
    // Duration and ease play no part here, and the callback runs before the caller's moveTo or
    // rotateTo returns.
    if (def.kind == TweenKind::Move) object.transform().setPosition(def.position);
    else object.transform().setRotation(def.rotation);
    if (def.onComplete) def.onComplete();
}

TweenDef makeDef(TweenKind kind, float duration, Ease ease, TweenCallback onComplete) {
    TweenDef d;
    d.kind = kind;
    d.duration = duration;
    d.ease = ease;
    d.onComplete = std::move(onComplete);
    return d;
}

}  // namespace

void Tween::moveTo(SceneObject& object, Vec3 position, float duration, Ease ease, TweenCallback onComplete) {
    TweenDef d = makeDef(TweenKind::Move, duration, ease, std::move(onComplete));
    d.position = position;
    startTween(object, std::move(d));
}

void Tween::rotateTo(SceneObject& object, Quat rotation, float duration, Ease ease, TweenCallback onComplete) {
    TweenDef d = makeDef(TweenKind::Rotate, duration, ease, std::move(onComplete));
    d.rotation = rotation.normalized();
    startTween(object, std::move(d));
}

void Tween::rotateTo(SceneObject& object, Vec3 eulerDegrees, float duration, Ease ease, TweenCallback onComplete) {
    // Euler angles become one target quaternion, so turns beyond a full circle are not kept: 370
    // degrees ends like 10.
    rotateTo(object, Quat::euler(eulerDegrees), duration, ease, std::move(onComplete));
}

void Tween::lookTo(SceneObject& object, Vec3 point, float duration, Ease ease, TweenCallback onComplete) {
    // The direction is taken once, at the call; later movement of the object doesn't change the
    // target.
    Vec3 dir = point - object.transform().position();
    // Closer than about 0.00001 units there is no usable direction, so the target is the present
    // rotation. The tween is still started, which keeps `onComplete` in play.
    Quat to = dir.sqrLength() > 1e-10f ? Quat::lookRotation(dir) : object.transform().rotation();
    rotateTo(object, to, duration, ease, std::move(onComplete));
}

// Without a module no tween can be running, so the stop calls do nothing and isRunning() is false.
void Tween::stop(const SceneObject& object) {
    if (AnimationModule* m = AnimationModule::current()) m->tweens().stop(object);
}

void Tween::stop(const SceneObject& object, TweenKind kind) {
    if (AnimationModule* m = AnimationModule::current()) m->tweens().stop(object, kind);
}

bool Tween::isRunning(const SceneObject& object) {
    AnimationModule* m = AnimationModule::current();
    return m && m->tweens().isRunning(object);
}

bool Tween::isRunning(const SceneObject& object, TweenKind kind) {
    AnimationModule* m = AnimationModule::current();
    return m && m->tweens().isRunning(object, kind);
}

}  // namespace ws
