/*
 * Keeps the running tweens in one vector. Starting one captures the object's current pose; each
 * advance adds the step to the elapsed time, eases the fraction and writes a world pose. Finished
 * tweens leave the vector before their callbacks run. Stopping and querying match by object
 * address, and by kind when one is given.
 */
#include "engine/animation/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/scene/SceneObject.h"

namespace ws {

void TweenRunner::start(SceneObject& object, TweenDef def) {
    stop(object, def.kind);
    // A NaN or infinite duration would never count as reached, so the tween would never end; 0
    // ends it at the next advance.
    if (!std::isfinite(def.duration)) def.duration = 0;
    Running r{Ref<SceneObject>(&object), &object, std::move(def), object.transform().position(), object.transform().rotation()};
    m_tweens.push_back(std::move(r));
}

void TweenRunner::advance(float delta) {
    if (!std::isfinite(delta) || delta < 0) delta = 0;
    std::vector<TweenCallback> completed;
    std::erase_if(m_tweens, [&](Running& r) {
        SceneObject* o = r.object.getOrNull();
        if (!o) return true;
        r.elapsed += delta;
        // With duration 0.5, an elapsed 0.25 eases the fraction 0.5; from 0.5 on, the exact end
        // pose is written instead of an interpolated one.
        bool done = r.def.duration <= 0 || r.elapsed >= r.def.duration;
        float k = done ? 1.0f : applyEase(r.def.ease, r.elapsed / r.def.duration);
        Transform& t = o->transform();
        if (r.def.kind == TweenKind::Move) t.setPosition(done ? r.def.position : lerpUnclamped(r.fromPosition, r.def.position, k));
        else t.setRotation(done ? r.def.rotation : slerpUnclamped(r.fromRotation, r.def.rotation, k));
        // Moved out because the entry is erased once this returns true.
        if (done && r.def.onComplete) completed.push_back(std::move(r.def.onComplete));
        return done;
    });
    // After the list is settled, so callbacks may start tweens.
    for (const TweenCallback& c : completed) c();
}

void TweenRunner::stop(const SceneObject& object, std::optional<TweenKind> kind) {
    std::erase_if(m_tweens, [&](const Running& r) { return r.key == &object && (!kind || r.def.kind == *kind); });
}

bool TweenRunner::isRunning(const SceneObject& object, std::optional<TweenKind> kind) const {
    // The reference is tested too, since a destroyed object's entry stays listed until the next
    // advance.
    return std::any_of(m_tweens.begin(), m_tweens.end(),
                       [&](const Running& r) { return r.key == &object && r.object && (!kind || r.def.kind == *kind); });
}

}  // namespace ws
