// Spawns a copy of `bullet` at its own place, unrotated; an entry point for scene wiring.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class fireOn : public ws::Component {
public:
    ws::Ref<ws::SceneObject> bullet;

    void fire();
    static void reflect(ws::TypeBuilder<fireOn>& t);
};

}  // namespace wildscope
