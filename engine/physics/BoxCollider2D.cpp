/*
 * Turns the reflected size and the world scale into a 2D box.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace ws {

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) { t.field("size", &BoxCollider2D::size); }

Shape2D BoxCollider2D::makeShape(Vec2 center, float angle, Vec2 scale) const {
    // Size 2 at scale -3 gives a half extent of 3; zero becomes 1e-4.
    Vec2 half{std::max(std::abs(size.x * scale.x) * 0.5f, 1e-4f), std::max(std::abs(size.y * scale.y) * 0.5f, 1e-4f)};
    return BoxShape2D{half, center, angle};
}

}  // namespace ws
