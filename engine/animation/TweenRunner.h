// TweenRunner: the running tweens of one engine, advanced by the animation module. The game uses the
// Tween facade (engine/animation/Tween.h); tests and the module use this directly.
//
// Depends on engine/scene. Limits: a linear search per start or stop; meant for tens of tweens.
#pragma once

#include <optional>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/core/Object.h"

namespace ws {

/// A tween to start: where it goes and how.
struct TweenDef {
    TweenKind kind = TweenKind::Move;
    Vec3 position;      ///< Move: world end position
    Quat rotation;      ///< Rotate: world end rotation
    float duration = 1; ///< scaled seconds; 0 or less ends at the next advance
    Ease ease = Ease::Linear;
    TweenCallback onComplete;
};

class TweenRunner {
public:
    /// Starts a tween on `object` from its current pose, replacing its running tween of that kind.
    void start(SceneObject& object, TweenDef def);
    /// Advances every tween by `delta` scaled seconds, writes the poses, drops tweens of destroyed
    /// objects, then runs the callbacks of those that completed (which may start new tweens).
    void advance(float delta);
    /// Ends tweens of `object` (all kinds, or one) without callbacks.
    void stop(const SceneObject& object, std::optional<TweenKind> kind = {});
    bool isRunning(const SceneObject& object, std::optional<TweenKind> kind = {}) const;
    int count() const { return int(m_tweens.size()); }
    void clear() { m_tweens.clear(); }

private:
    struct Running {
        Ref<SceneObject> object;
        const SceneObject* key;  // identity, for replacing and stopping
        TweenDef def;
        Vec3 fromPosition;
        Quat fromRotation;
        float elapsed = 0;
    };
    std::vector<Running> m_tweens;
};

}  // namespace ws
