// Bounds: an axis-aligned box by centre and half extents, the box the scene's renderers and
// colliders report. Plain data.
#pragma once

#include "engine/math/Vec.h"

namespace ws {

/// Axis-aligned box given by centre and half extents.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    /// Radius of the sphere around the box.
    float radius() const { return extents.length(); }
};

}  // namespace ws
