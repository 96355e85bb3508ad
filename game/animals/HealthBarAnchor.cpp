#include "game/animals/HealthBarAnchor.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace wildscope {

namespace {
// Behind the camera the bar goes far off screen rather than mirrored into view.
constexpr float kOffScreen = -10000;
}

void HealthBarAnchor::onLateFrame() {
    if (!Panel || !Panel->object().activeInHierarchy()) return;
    ws::Camera* cam = ws::Camera::main();
    ws::Canvas* canvas = Panel->canvas();
    if (!cam || !canvas) return;
    const ws::Transform& over = Anchor ? Anchor->transform() : transform();
    const ws::Vec3 p = cam->worldToScreenPoint(over.position() + ws::Vec3::up() * Height);
    const float scale = canvas->scaleFactor();
    if (p.z <= 0 || scale <= 0) Panel->anchoredPosition = {kOffScreen, kOffScreen};
    else Panel->anchoredPosition = {p.x / scale, p.y / scale};
}

void HealthBarAnchor::reflect(ws::TypeBuilder<HealthBarAnchor>& t) {
    // After the cameras have moved in their own late step.
    t.field("Panel", &HealthBarAnchor::Panel)
        .field("Anchor", &HealthBarAnchor::Anchor)
        .field("Height", &HealthBarAnchor::Height)
        .order(60);
}

}  // namespace wildscope
