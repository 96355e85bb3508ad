// MeshCollider: a static triangle mesh from a mesh asset (or, when `mesh` is empty, the object's
// MeshFilter), at the object's world scale. Depends on Collider and the render Mesh asset.
// Limits: no convex hulls (`convex` is accepted but warned about); a rigid body on it is kinematic.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace ws {

class Mesh;

class MeshCollider : public Collider {
public:
    /// The triangles; empty uses the MeshFilter's mesh.
    Ref<Mesh> mesh;
    /// Not supported: the mesh stays concave (and static).
    bool convex = false;

    static void reflect(TypeBuilder<MeshCollider>& t);

protected:
    bool makeShape(Vec3 scale, ShapeDef& shape, Vec3& c) const override;
    ShapeKey shapeKey(Vec3 scale) const override;

private:
    Mesh* source() const;
};

}  // namespace ws
