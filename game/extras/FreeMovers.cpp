/*
 * Moves objects from the keyboard for looking around a scene. Both movers obey the single flag
 * kept in SimpleController, and both scale their step by the frame time so that speed does not
 * depend on the frame rate.
 */
#include "game/extras/FreeMovers.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace wildscope {

void SimpleController::onFrame() {
    if (!enabledFromCommandLine) return;
    // Opposite keys cancel out. The step is not normalised, so up and right together give (1, 0,
    // 1), about 1.41 times Speed.
    ws::Vec3 step{};
    if (ws::Input::getKey("up")) step.z += 1;
    if (ws::Input::getKey("down")) step.z -= 1;
    if (ws::Input::getKey("left")) step.x -= 1;
    if (ws::Input::getKey("right")) step.x += 1;
    if (step.x != 0 || step.z != 0) transform().setPosition(transform().position() + step * (Speed * ws::Time::deltaTime()));
}

void FreeCamera::onFrame() {
    if (!SimpleController::enabledFromCommandLine) return;
    const float factor = ws::Input::getKey("left shift") ? 2.0f : 1.0f;
    // Pitch counts here: a camera tilted upward climbs as it moves forward.
    const ws::Vec3 move = transform().forward() * ws::Input::getAxis("Vertical") + transform().right() * ws::Input::getAxis("Horizontal");
    transform().setPosition(transform().position() + move * (Speed * factor * ws::Time::deltaTime()));
}

void SimpleController::reflect(ws::TypeBuilder<SimpleController>& t) { t.field("Speed", &SimpleController::Speed); }
void FreeCamera::reflect(ws::TypeBuilder<FreeCamera>& t) { t.field("Speed", &FreeCamera::Speed); }

}  // namespace wildscope
