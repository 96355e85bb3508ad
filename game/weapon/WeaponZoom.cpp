/*
 * Compares the camera's field of view with a threshold each frame and swaps between the visible
 * weapon with its plain crosshair and the hidden weapon with the scope picture. The frame step
 * sets IsZoom and the GUI step draws from it.
 */
#include "game/weapon/WeaponZoom.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Sprite.h"
#include "game/weapon/Crosshair.h"

namespace wildscope {

void WeaponZoom::onStart() {
    SaveScale();
    if (!FPSCamera && object().parent())
        if (ws::SceneObject* o = ws::findObject("FPSCamera"))
            if (auto* cam = o->getComponent<ws::Camera>()) FPSCamera = ws::Ref<ws::Camera>(cam);
}

void WeaponZoom::SaveScale() {
    objectTemp.clear();
    // Only enabled renderers are listed, so parts switched off beforehand are not shown by Hiding.
    for (ws::Renderer* r : object().getComponentsInChildren<ws::Renderer>())
        if (r->enabled()) objectTemp.emplace_back(&r->object());
}

void WeaponZoom::Hiding(bool show) {
    // The list is retaken once, at the first call and before anything is hidden; later calls reuse
    // it to bring the same objects back.
    if (!saved) {
        SaveScale();
        saved = true;
    }
    for (const auto& o : objectTemp)
        if (o) o->setActive(show);
}

void WeaponZoom::onFrame() {
    if (!FPSCamera) return;
    // A disabled camera counts as unzoomed, whatever its field of view.
    if (FPSCamera->fieldOfView <= ThresholdFOV && FPSCamera->enabled()) {
        IsZoom = true;
        Hiding(false);
    } else {
        IsZoom = false;
        Hiding(true);
    }
}

void WeaponZoom::onDrawGui() {
    if (!IsZoom && CrosshairImg) Crosshair::drawCentred(*CrosshairImg);
    if (IsZoom && CrosshairZoom) {
        const ws::Vec2 screen = ws::Input::screenSize();
        // At 1920 x 1080 the side is 1944, so the square starts at (-12, -432) and covers the full
        // width.
        const float side = screen.y * 1.8f;
        ws::Gui::drawTexture(ws::Vec4{(screen.x - side) / 2, (screen.y - side) / 2, side, side}, *CrosshairZoom);
    }
}

void WeaponZoom::reflect(ws::TypeBuilder<WeaponZoom>& t) {
    t.field("CrosshairImg", &WeaponZoom::CrosshairImg)
        .field("CrosshairZoom", &WeaponZoom::CrosshairZoom)
        .field("FPSCamera", &WeaponZoom::FPSCamera)
        .field("ThresholdFOV", &WeaponZoom::ThresholdFOV)
        .field("IsZoom", &WeaponZoom::IsZoom)
        .method("Hiding", &WeaponZoom::Hiding);
}

}  // namespace wildscope
