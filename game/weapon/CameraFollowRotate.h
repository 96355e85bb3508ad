// Keeps its object at an offset from a target, looking at it or turned as it is.
// Depends on engine/scene.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class CameraFollowRotate : public ws::Component {
public:
    enum class Space : int { Self = 0, World = 1 };

    ws::Ref<ws::SceneObject> target;
    ws::Vec3 offsetPosition;
    /// The offset's axes: the target's own (default) or the world's.
    Space offsetPositionSpace = Space::Self;
    bool lookAt = true;

    void onLateFrame() override { Refresh(); }
    void Refresh();

    static void reflect(ws::TypeBuilder<CameraFollowRotate>& t);
};

}  // namespace wildscope
