// The follow camera's smooth-follow script: eases its object behind and above a target (its parent
// when no target is set) and keeps it looking at the target. Off at rest; the follow shot turns it on.
// Depends on engine/scene and the clock.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class SmoothFollow : public ws::Component {
public:
    ws::Ref<ws::SceneObject> target;
    /// Metres behind the target.
    float distance = 1.2f;
    /// Metres above the target.
    float height = 0.25f;
    /// Fraction of the gap closed per second.
    float damping = 6;

    void onLateFrame() override;

    static void reflect(ws::TypeBuilder<SmoothFollow>& t);
};

}  // namespace wildscope
