// CircleCollider2D: a circle of `radius` around `offset`; the radius scales with the larger of
// the object's x and y world scale.
#pragma once

#include "engine/physics/Collider2D.h"

namespace ws {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void reflect(TypeBuilder<CircleCollider2D>& t);

protected:
    Shape2D makeShape(Vec2 center, float angle, Vec2 scale) const override;
    std::array<float, 2> shapeFields() const override { return {radius, 0}; }
};

}  // namespace ws
