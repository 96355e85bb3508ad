// The rig's mouse-and-keyboard controls: look, walk, sprint and hold breath, fire, zoom, reload,
// switch rifles and trim the aim. Locks the cursor while playing and frees it while the game is
// paused. Off when the controls are touches.
// Depends on the input facade, FPSController, GunHanddle.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class FPSController;
class GunHanddle;

class FPSInputController : public ws::Component {
public:
    ws::Ref<FPSController> controller;
    ws::Ref<GunHanddle> gunHandle;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;

    static void reflect(ws::TypeBuilder<FPSInputController>& t);
};

}  // namespace wildscope
