// Rides on a followed bullet: once its 10-unit ray ahead meets a target it sets the game to 0.05
// speed and stops looking; a ray ending in scenery cancels the follow.
// Depends on bulletDetector, follow, the hit receivers.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class bulletRayHit2 : public ws::Component {
public:
    static constexpr float kRayLength = 10;

    bool hitTarget = false;

    void onPhysicsStep() override;
    void HittingDetect();

    static void reflect(ws::TypeBuilder<bulletRayHit2>& t);
};

}  // namespace wildscope
