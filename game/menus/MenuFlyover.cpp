/*
 * Keeps one angle in degrees and derives the whole camera pose from it every frame, so position
 * and aim cannot drift apart.
 */
#include "game/menus/MenuFlyover.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace wildscope {

ws::Vec3 MenuFlyover::positionAt(float angle) const {
    // Angle 0 places the camera on the +z side of Centre and 90 on the +x side.
    const float a = angle * ws::math::kDeg2Rad;
    return Centre + ws::Vec3{std::sin(a) * Radius, Height, std::cos(a) * Radius};
}

void MenuFlyover::place() {
    transform().setPosition(positionAt(Angle));
    transform().lookAt(Centre, ws::Vec3::up());
}

void MenuFlyover::onStart() { place(); }

void MenuFlyover::onFrame() {
    // fmod holds Angle within one turn, so float precision does not fade in a long session.
    Angle = std::fmod(Angle + DegreesPerSecond * ws::Time::unscaledDeltaTime(), 360.0f);
    place();
}

void MenuFlyover::reflect(ws::TypeBuilder<MenuFlyover>& t) {
    t.field("Centre", &MenuFlyover::Centre)
        .field("Radius", &MenuFlyover::Radius)
        .field("Height", &MenuFlyover::Height)
        .field("DegreesPerSecond", &MenuFlyover::DegreesPerSecond)
        .field("Angle", &MenuFlyover::Angle);
}

}  // namespace wildscope
