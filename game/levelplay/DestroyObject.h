// Removes a short-lived object (an animal's death body) 5 s of scaled time after it starts, and
// sets the speed of its "deer_died" animation state when it has a clip player. Depends on
// Animation.
#pragma once

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class DestroyObject : public ws::Component {
public:
    /// Lifetime after start, seconds of scaled time.
    static constexpr float kLifetime = 5.0f;

    /// The object's clip player (found at start).
    ws::Ref<ws::Animation> anim;
    /// Playback speed of the "deer_died" state.
    float animationSpeed = 1;

    void onStart() override;

    static void reflect(ws::TypeBuilder<DestroyObject>& t);
};

}  // namespace wildscope
