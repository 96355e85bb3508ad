/*
 * Builds a capsule shape from the fields and world scale, and the key that tells when to rebuild
 * it.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace ws {

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

bool CapsuleCollider::makeShape(Vec3 s, ShapeDef& shape, Vec3& c) const {
    int axis = direction == 0 || direction == 2 ? direction : 1;
    float along = s[axis];
    // The modulo picks the other two axes: for axis 2 they are 0 and 1. At scale (2, 1, 3) along
    // y, radius 0.5 becomes 1.5.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    shape = CapsuleShape{std::max(std::abs(radius) * across, 1e-4f), std::abs(height) * along, Axis(axis)};
    c = scale(center, s);
    return true;
}

Collider::ShapeKey CapsuleCollider::shapeKey(Vec3 s) const {
    return {{center.x, center.y, center.z, radius, height, float(direction), s.x, s.y, s.z}};
}

}  // namespace ws
