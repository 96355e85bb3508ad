// Two movers for looking around a scene while debugging: one slides its object along the world
// axes with the arrow keys, the other flies it along its own view with the movement axes (Shift
// doubles the speed). The scenes carry them switched off; the command line turns them on.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class SimpleController : public ws::Component {
public:
    /// Set from the command line (--free-movers); both movers stay still without it.
    static inline bool enabledFromCommandLine = false;
    float Speed = 3;
    void onFrame() override;
    static void reflect(ws::TypeBuilder<SimpleController>& t);
};

class FreeCamera : public ws::Component {
public:
    float Speed = 10;
    void onFrame() override;
    static void reflect(ws::TypeBuilder<FreeCamera>& t);
};

}  // namespace wildscope
