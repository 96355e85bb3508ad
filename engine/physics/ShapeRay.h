// Ray casts against one collider shape, with no physics library: what the null server answers
// queries with. A ray that starts inside a solid shape does not hit it.
// Depends on: engine/math, PhysicsTypes. Limits: heightfields are tested cell by cell inside the
// ray's box, so very long rays over big grids are slow.
#pragma once

#include <optional>

#include "engine/physics/PhysicsTypes.h"

namespace ws {

/// Checks a query's ray: false (logging why, for a non-finite or zero direction) when it hits
/// nothing; else its unit direction and its length, clamped to kMaxRayDistance.
bool rayArguments(Vec3 origin, Vec3 direction, float maxDistance, Vec3& unitDir, float& length);

struct ShapeRayHit {
    float distance = 0;
    /// Unit world normal, facing the ray.
    Vec3 normal;
};

/// First hit of the ray `origin + t * unitDir`, 0 < t <= maxDistance, on `shape` offset by
/// `center` in the frame of `pose`.
std::optional<ShapeRayHit> rayShape(const ShapeDef& shape, Vec3 center, const Pose& pose, Vec3 origin, Vec3 unitDir,
                                    float maxDistance);

}  // namespace ws
