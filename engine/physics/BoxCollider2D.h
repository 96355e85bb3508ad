// BoxCollider2D: a rectangle of `size` around `offset`, scaled by the object's world scale.
#pragma once

#include "engine/physics/Collider2D.h"

namespace ws {

class BoxCollider2D : public Collider2D {
public:
    /// Full width and height before scaling.
    Vec2 size{1, 1};
    static void reflect(TypeBuilder<BoxCollider2D>& t);

protected:
    Shape2D makeShape(Vec2 center, float angle, Vec2 scale) const override;
    std::array<float, 2> shapeFields() const override { return {size.x, size.y}; }
};

}  // namespace ws
