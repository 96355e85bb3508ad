// Draws a prize wheel flat in the interface: turns its own rectangle to the wheel body's angle
// every frame, so the sectors and prize labels laid out under it follow the physics.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class WheelView : public ws::Component {
public:
    /// The wheel body's object.
    ws::Ref<ws::SceneObject> wheel;

    void onLateFrame() override;
    static void reflect(ws::TypeBuilder<WheelView>& t);
};

}  // namespace wildscope
