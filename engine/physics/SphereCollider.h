// SphereCollider: a sphere of `radius` around `center`; the radius scales with the largest axis
// of the object's world scale. Depends on Collider.
#pragma once

#include "engine/physics/Collider.h"

namespace ws {

class SphereCollider : public Collider {
public:
    Vec3 center;
    /// Metres before scaling.
    float radius = 0.5f;

    static void reflect(TypeBuilder<SphereCollider>& t);

protected:
    bool makeShape(Vec3 scale, ShapeDef& shape, Vec3& c) const override;
    ShapeKey shapeKey(Vec3 scale) const override;
};

}  // namespace ws
