#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace ws {

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
    t.field("mesh", &MeshCollider::mesh).field("convex", &MeshCollider::convex);
}

Mesh* MeshCollider::source() const {
    if (Mesh* m = mesh.getOrNull()) return m;
    if (auto* f = object().getComponent<MeshFilter>()) return f->mesh.getOrNull();
    return nullptr;
}

bool MeshCollider::makeShape(Vec3 s, ShapeDef& shape, Vec3& c) const {
    Mesh* m = source();
    if (!m || m->data().indices.empty()) {
        Log::error("MeshCollider on '" + object().path() + "' has no mesh");
        return false;
    }
    if (convex) Log::warning("MeshCollider on '" + object().path() + "': convex meshes are not supported, using the triangles");
    MeshShape ms;
    ms.vertices.reserve(m->data().positions.size());
    for (const Vec3& p : m->data().positions) ms.vertices.push_back(scale(p, s));
    ms.indices = m->data().indices;
    shape = std::move(ms);
    c = {};
    return true;
}

Collider::ShapeKey MeshCollider::shapeKey(Vec3 s) const {
    Mesh* m = source();
    ShapeKey k{{s.x, s.y, s.z, convex ? 1.0f : 0.0f}};
    k.source = m;
    if (m) k.revision = (std::uint64_t(m->data().positions.size()) << 32) | m->data().indices.size();
    return k;
}

}  // namespace ws
