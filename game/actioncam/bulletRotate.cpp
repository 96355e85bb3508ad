/*
 * Scales the turn by frame time to keep the spin rate independent of frame rate: a 0.02 s frame
 * turns 20 degrees.
 */
#include "game/actioncam/bulletRotate.h"

#include "engine/core/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace wildscope {

void bulletRotate::onFrame() { transform().rotate({0, 0, kDegreesPerSecond * ws::Time::deltaTime()}); }

void bulletRotate::reflect(ws::TypeBuilder<bulletRotate>&) {}

}  // namespace wildscope
