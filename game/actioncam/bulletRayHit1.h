// Rides on a followed bullet: while its 40-unit ray ahead meets a target it keeps the game at
// 0.01 speed; a ray ending in scenery cancels the follow.
// Depends on bulletDetector, follow, the hit receivers.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class bulletRayHit1 : public ws::Component {
public:
    static constexpr float kRayLength = 40;

    bool runningDetect = false;
    /// The last one started.
    static inline ws::Ref<bulletRayHit1> instance;

    void onStart() override;
    void onPhysicsStep() override;
    void RunningDetected();

    static void reflect(ws::TypeBuilder<bulletRayHit1>& t);
};

}  // namespace wildscope
