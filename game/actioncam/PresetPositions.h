// Where the presets put the action camera, in the named object's own axes (z = ZoomMulti).
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace wildscope {

/// Beside and behind the bullet: z right, `back` × z behind.
inline ws::Vec3 besideBullet(const ws::Component& bullet, float z, float back = 1) {
    const ws::Transform& t = bullet.transform();
    return t.position() + t.right() * z - t.forward() * (back * z);
}
/// Beside and behind the hit point in the target's axes.
inline ws::Vec3 besideHit(const ws::Component& target, ws::Vec3 point, float right, float back) {
    const ws::Transform& t = target.transform();
    return point + t.right() * right - t.forward() * back;
}

}  // namespace wildscope
