/*
 * Turns a centre and radius into a SphereShape and gives the values it depends on as a key.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace ws {

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

bool SphereCollider::makeShape(Vec3 s, ShapeDef& shape, Vec3& c) const {
    // Radius 0.5 at scale (1, 3, 2) gives 1.5; the floor keeps a zero radius from making an empty
    // sphere.
    shape = SphereShape{std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), 1e-4f)};
    c = scale(center, s);
    return true;
}

Collider::ShapeKey SphereCollider::shapeKey(Vec3 s) const {
    return {{center.x, center.y, center.z, radius, s.x, s.y, s.z}};
}

}  // namespace ws
