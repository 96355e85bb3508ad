// Puts a practice target back to its starting pose a few seconds after it was knocked over.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class DummyTarget : public ws::Component {
public:
    ws::Ref<ws::SceneObject> Target;
    ws::Vec3 positionTemp;
    ws::Quat rotationTemp;
    float timeTemp = 0;
    bool hited = false;

    void onStart() override;
    void onFrame() override;

    static void reflect(ws::TypeBuilder<DummyTarget>& t);
};

}  // namespace wildscope
