#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace ws {

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) { t.field("center", &BoxCollider::center).field("size", &BoxCollider::size); }

bool BoxCollider::makeShape(Vec3 s, ShapeDef& shape, Vec3& c) const {
    Vec3 half = scale(size, s) * 0.5f;
    // A flat box (a plane made of a box) still collides: give it a millimetre of thickness.
    shape = BoxShape{{std::max(std::abs(half.x), 5e-4f), std::max(std::abs(half.y), 5e-4f), std::max(std::abs(half.z), 5e-4f)}};
    c = scale(center, s);
    return true;
}

Collider::ShapeKey BoxCollider::shapeKey(Vec3 s) const {
    return {{center.x, center.y, center.z, size.x, size.y, size.z, s.x, s.y, s.z}};
}

}  // namespace ws
