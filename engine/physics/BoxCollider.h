// BoxCollider: a box of `size` around `center`, both in the object's local axes and scaled by
// its world scale. Depends on Collider.
#pragma once

#include "engine/physics/Collider.h"

namespace ws {

class BoxCollider : public Collider {
public:
    /// Local centre, metres before scaling.
    Vec3 center;
    /// Full size along local x, y, z, metres before scaling.
    Vec3 size{1, 1, 1};

    static void reflect(TypeBuilder<BoxCollider>& t);

protected:
    bool makeShape(Vec3 scale, ShapeDef& shape, Vec3& c) const override;
    ShapeKey shapeKey(Vec3 scale) const override;
};

}  // namespace ws
