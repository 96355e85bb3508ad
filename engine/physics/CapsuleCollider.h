// CapsuleCollider: a capsule around `center` along local axis `direction` (0 x, 1 y, 2 z);
// `height` is tip to tip. The height scales with that axis, the radius with the larger of the
// other two. Depends on Collider.
#pragma once

#include "engine/physics/Collider.h"

namespace ws {

class CapsuleCollider : public Collider {
public:
    Vec3 center;
    /// Metres before scaling.
    float radius = 0.5f;
    /// Tip to tip, metres before scaling.
    float height = 2.0f;
    /// Axis: 0 x, 1 y, 2 z (others read as y).
    int direction = 1;

    static void reflect(TypeBuilder<CapsuleCollider>& t);

protected:
    bool makeShape(Vec3 scale, ShapeDef& shape, Vec3& c) const override;
    ShapeKey shapeKey(Vec3 scale) const override;
};

}  // namespace ws
