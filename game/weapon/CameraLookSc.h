// The gun shop's inspection camera: the rifle turns slowly on its turntable and spins when dragged;
// the part buttons fly the camera to a close-up of the butt, body, magazine, scope or muzzle, and
// Back returns it to the turntable view.
// Depends on the input facade and tweens.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class CameraLookSc : public ws::Component {
public:
    ws::Ref<ws::SceneObject> backBut, mag, scope, body, muzzle;
    ws::Ref<ws::SceneObject> backbuLook, magLook, scopeLook, bodyLook, muzzleLook;
    /// Where the camera flies and what it looks at in close-up mode.
    ws::Ref<ws::SceneObject> targetPos;
    ws::Ref<ws::SceneObject> targetLook;
    /// Turntable mode; false while a close-up is shown.
    bool rotate = true;
    int horizontalValue = 0;
    /// The model on the turntable.
    ws::Ref<ws::SceneObject> gun;
    /// Spin direction, +1 or -1.
    float speed = 1;

    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;

    void ButtFun();
    void bodyFun();
    void MagFun();
    void scopeFun();
    void MuzzleFun();
    void Back();

    static void reflect(ws::TypeBuilder<CameraLookSc>& t);

private:
    void closeUp(const ws::Ref<ws::SceneObject>& at, const ws::Ref<ws::SceneObject>& look);
};

}  // namespace wildscope
