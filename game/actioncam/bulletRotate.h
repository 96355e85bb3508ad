// Spins the bullet model about its forward axis at 1000 degrees per second of game time.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class bulletRotate : public ws::Component {
public:
    static constexpr float kDegreesPerSecond = 1000;

    void onFrame() override;
    static void reflect(ws::TypeBuilder<bulletRotate>& t);
};

}  // namespace wildscope
