/*
 * Places a copy of bullet at this object's position on each call of fire, ignoring the object's
 * own rotation; without a bullet it does nothing.
 */
#include "game/actioncam/fireOn.h"

#include "engine/core/Reflection.h"
#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace wildscope {

void fireOn::fire() {
    if (bullet) ws::instantiate(*bullet, transform().position(), ws::Quat::identity());
}

void fireOn::reflect(ws::TypeBuilder<fireOn>& t) { t.field("bullet", &fireOn::bullet).method("fire", &fireOn::fire); }

}  // namespace wildscope
