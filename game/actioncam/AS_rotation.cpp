/*
 * Applies Speed once a frame with no frame time, so 2 degrees makes 120 a second at 60 frames.
 */
#include "game/actioncam/AS_rotation.h"

#include "engine/core/Reflection.h"
#include "engine/scene/Transform.h"

namespace wildscope {

void AS_rotation::onFrame() { transform().rotate(Speed); }

void AS_rotation::reflect(ws::TypeBuilder<AS_rotation>& t) { t.field("Speed", &AS_rotation::Speed); }

}  // namespace wildscope
