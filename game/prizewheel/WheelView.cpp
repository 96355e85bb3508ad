/*
 * Copies the angle of the wheel body's 2D pose into this object's own z rotation, and does nothing
 * while no wheel is set.
 */
#include "game/prizewheel/WheelView.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"

namespace wildscope {

void WheelView::onLateFrame() {
    if (!wheel) return;
    const float a = ws::pose2DOf(*wheel).angle;
    // An angle that is already equal is not written again.
    if (transform().localEulerAngles().z != a) transform().setLocalEulerAngles({0, 0, a});
}

void WheelView::reflect(ws::TypeBuilder<WheelView>& t) { t.field("wheel", &WheelView::wheel); }

}  // namespace wildscope
