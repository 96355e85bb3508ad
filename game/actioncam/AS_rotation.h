// Spins its object by Speed degrees about its own axes every frame (per frame, not per second).
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AS_rotation : public ws::Component {
public:
    ws::Vec3 Speed;

    void onFrame() override;
    static void reflect(ws::TypeBuilder<AS_rotation>& t);
};

}  // namespace wildscope
