// Look-ahead detection on a locked shot's bullet: three rays of 2000, 30 and 5 along its flight.
// While the path still ends in a target it asks for deeper slow motion near the hit; as soon as it
// ends in something else it cancels the follow shot. Also the base of Gun, which runs none of this.
// Depends on follow (the aim-lock flag), bulletDetector, Gun (the detach request), RayTarget.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class bulletRayHit : public ws::Component {
public:
    /// The long ray has found a target.
    bool firstDetecte = false;
    /// The middle ray has found a target.
    bool runningDetect = false;
    /// The short ray has found a target.
    bool hitTarget = false;

    void onStart() override;
    void onPhysicsStep() override;

    void FirstDetected();
    void RunningDetected();
    void HittingDetect();

    static void reflect(ws::TypeBuilder<bulletRayHit>& t);
};

}  // namespace wildscope
