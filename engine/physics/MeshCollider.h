// MeshCollider: a static triangle mesh, a mesh asset by name (or, when `mesh` is empty, the
// object's own drawn mesh), at the object's world scale. Physics reads the triangles as plain
// data through the source the engine installs (setTriangleSource), so it needs nothing of the
// render layer that owns the meshes.
// Limits: no convex hulls (`convex` is accepted but warned about); a rigid body on it is kinematic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace ws {

class SceneObject;

class MeshCollider : public Collider {
public:
    /// Triangles as a source hands them over; they stay owned by `owner`, whose `revision`
    /// changes when they do.
    struct Triangles {
        const std::vector<Vec3>* positions = nullptr;
        const std::vector<std::uint32_t>* indices = nullptr;
        const void* owner = nullptr;
        std::uint64_t revision = 0;
    };
    /// Finds the triangles of the mesh named `mesh` (empty: the object's own); false when none.
    using TriangleSource = bool (*)(const SceneObject& object, const std::string& mesh, Triangles& out);
    /// Installed once by the engine's type registration.
    static void setTriangleSource(TriangleSource source);

    /// The mesh asset's name; empty uses the object's own mesh.
    std::string mesh;
    /// Not supported: the mesh stays concave (and static).
    bool convex = false;

    static void reflect(TypeBuilder<MeshCollider>& t);

protected:
    bool makeShape(Vec3 scale, ShapeDef& shape, Vec3& c) const override;
    ShapeKey shapeKey(Vec3 scale) const override;

private:
    Triangles source() const;
};

}  // namespace ws
