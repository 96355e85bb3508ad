/*
 * Turns an obstacle component into world-space bake geometry and exposes its fields to reflection.
 * A box goes on as a centre, half extents and rotation, while a capsule is built here as a vertex
 * ring and triangle list. Both end up in the caller's NavBakeInputs, so nothing is kept between
 * calls.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/scene/Transform.h"

namespace ws {

void NavMeshObstacle::addTo(NavBakeInputs& inputs) const {
    const Transform& t = transform();
    Vec3 lossy = t.lossyScale();
    Vec3 absScale{std::abs(lossy.x), std::abs(lossy.y), std::abs(lossy.z)};
    Vec3 centre = t.transformPoint(center);
    if (shape == NavObstacleShape::Box) {
        inputs.addBox(centre, scale(size, absScale) * 0.5f, t.rotation());
        return;
    }
    // An upright prism of eight sides round the capsule's axis.
    float r = std::max(radius, 0.0f) * std::max(absScale.x, absScale.z);
    // A capsule is at least as tall as its two end caps: radius 1.5 with height 2 gives 3 before
    // the y scale.
    float h = std::max(height, 2 * radius) * absScale.y;
    Vec3 up = t.rotation() * Vec3::up();
    Vec3 bottom = centre - up * (h * 0.5f), top = centre + up * (h * 0.5f);
    std::vector<Vec3> verts;
    std::vector<uint32_t> idx;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.78539816f;
        Vec3 offset{std::cos(a) * r, 0, std::sin(a) * r};
        verts.push_back(bottom + offset);
        verts.push_back(top + offset);
    }
    for (uint32_t i = 0; i < 8; ++i) {
        // Bottom vertices have even indices and top ones odd. The modulo closes the ring: side 7
        // joins 14 and 15 to 0 and 1.
        uint32_t b0 = i * 2, t0 = b0 + 1, b1 = (i * 2 + 2) % 16, t1 = b1 + 1;
        idx.insert(idx.end(), {b0, t0, b1, b1, t0, t1});
        // Sides 0 and 7 already contain the fan's own corner, so six triangles fill each octagon.
        if (i >= 1 && i < 7) idx.insert(idx.end(), {0, b0, b1, 1, t1, t0});  // caps as fans
    }
    inputs.addObstacleMesh(verts, idx);
}

void NavMeshObstacle::reflect(TypeBuilder<NavMeshObstacle>& t) {
    t.field("shape", &NavMeshObstacle::shape)
        .field("center", &NavMeshObstacle::center)
        .field("size", &NavMeshObstacle::size)
        .field("radius", &NavMeshObstacle::radius)
        .field("height", &NavMeshObstacle::height);
}

}  // namespace ws
