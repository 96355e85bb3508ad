/*
 * Makes a 2D circle from the radius and world scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace ws {

void CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& t) { t.field("radius", &CircleCollider2D::radius); }

Shape2D CircleCollider2D::makeShape(Vec2 center, float, Vec2 scale) const {
    // At scale (2, 3) radius 0.5 becomes 1.5; the floor keeps it above zero.
    return CircleShape2D{std::max(std::abs(radius) * std::max(scale.x, scale.y), 1e-4f), center};
}

}  // namespace ws
