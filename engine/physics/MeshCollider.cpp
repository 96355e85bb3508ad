/*
 * Turns triangles fetched through one process-wide source function into a scaled MeshShape, and
 * builds the key by which a changed mesh or scale can be noticed.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace ws {

namespace {
MeshCollider::TriangleSource gSource = nullptr;
}  // namespace

void MeshCollider::setTriangleSource(TriangleSource source) { gSource = source; }

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
    t.field("mesh", &MeshCollider::mesh).field("convex", &MeshCollider::convex);
}

// Each failure gives an empty Triangles, so a non-null indices pointer also means positions is
// set.
MeshCollider::Triangles MeshCollider::source() const {
    Triangles t;
    if (!gSource || !gSource(object(), mesh, t) || !t.positions || !t.indices) return {};
    return t;
}

bool MeshCollider::makeShape(Vec3 s, ShapeDef& shape, Vec3& c) const {
    Triangles m = source();
    if (!m.indices || m.indices->empty()) {
        Log::error("MeshCollider on '" + object().path() + "' has no mesh");
        return false;
    }
    if (convex) Log::warning("MeshCollider on '" + object().path() + "': convex meshes are not supported, using the triangles");
    MeshShape ms;
    ms.vertices.reserve(m.positions->size());
    // Scale is baked into copied vertices, so a new scale needs a new shape.
    for (const Vec3& p : *m.positions) ms.vertices.push_back(scale(p, s));
    ms.indices = *m.indices;
    shape = std::move(ms);
    c = {};
    return true;
}

Collider::ShapeKey MeshCollider::shapeKey(Vec3 s) const {
    Triangles m = source();
    // Owner and revision stand in for the vertex data: a swapped or edited mesh changes the key
    // without comparing triangles.
    ShapeKey k{{s.x, s.y, s.z, convex ? 1.0f : 0.0f}};
    k.source = m.owner;
    k.revision = m.revision;
    return k;
}

}  // namespace ws
