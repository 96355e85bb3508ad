// Hides a gun model and draws a scope picture whenever the main camera's field of view is at or
// below a threshold; draws a plain crosshair otherwise. Works from the field of view alone.
// Depends on engine/render (Camera, Renderer) and the immediate-mode GUI.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
class Camera;
class Sprite;
}  // namespace ws

namespace wildscope {

class WeaponZoom : public ws::Component {
public:
    ws::Ref<ws::Sprite> CrosshairImg;
    ws::Ref<ws::Sprite> CrosshairZoom;
    ws::Ref<ws::Camera> FPSCamera;
    float ThresholdFOV = 45;
    bool IsZoom = false;
    std::vector<ws::Ref<ws::SceneObject>> objectTemp;
    bool saved = false;

    void onStart() override;
    void onFrame() override;
    void onDrawGui() override;

    void SaveScale();
    void Hiding(bool show);

    static void reflect(ws::TypeBuilder<WeaponZoom>& t);
};

}  // namespace wildscope
