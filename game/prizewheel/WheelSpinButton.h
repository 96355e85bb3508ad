// The spin button of a single-pointer prize wheel: the hand-over to the game's coins and tries
// before the wheel turns (the segment colliders come back after `colliderDelay`).
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PrizeWheel;

class WheelSpinButton : public ws::Component {
public:
    static constexpr int kMinimumCoins = 100;

    ws::Ref<PrizeWheel> wheel;
    /// Shown instead of a spin when no try is left.
    ws::Ref<ws::SceneObject> NoTriesPanel;
    /// Seconds before the segment colliders are on again.
    float colliderDelay = 2.4f;

    void TurnWheelClick();
    static void reflect(ws::TypeBuilder<WheelSpinButton>& t);
};

}  // namespace wildscope
