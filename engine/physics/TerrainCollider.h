// TerrainCollider: the heightfield of the Terrain component on the same object, placed at the
// object's position like the terrain itself (no rotation, no scale). Depends on Collider and
// engine/terrain. Limits: one sample spacing (the x spacing is used when x and z differ).
#pragma once

#include "engine/physics/Collider.h"

namespace ws {

class Terrain;

class TerrainCollider : public Collider {
public:
    static void reflect(TypeBuilder<TerrainCollider>& t);

protected:
    bool makeShape(Vec3 scale, ShapeDef& shape, Vec3& c) const override;
    ShapeKey shapeKey(Vec3 scale) const override;
    Pose desiredPose() const override;
};

}  // namespace ws
