// The rig's touch controls: five areas (move, aim, fire, zoom and jump) that turn touches into the
// look controller's and the gun handler's inputs, and draw themselves. Off unless the controls are
// touches (the --touch mode on the desktop, where the mouse acts as one finger).
// Depends on TouchScreenVal, FPSController, GunHanddle.
#pragma once

#include "engine/scene/Component.h"
#include "game/weapon/TouchScreenVal.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class FPSController;
class GunHanddle;

class FPSTouchController : public ws::Component {
public:
    ws::Ref<FPSController> controller;
    ws::Ref<GunHanddle> gunHandle;
    TouchScreenVal Move;
    TouchScreenVal Aim;
    TouchScreenVal Fire;
    TouchScreenVal Zoom;
    TouchScreenVal Jump;
    /// Look input per pixel of drag.
    float TouchAimSensitivity = 0.05f;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDrawGui() override;

    static void reflect(ws::TypeBuilder<FPSTouchController>& t);
};

}  // namespace wildscope
