// Plane maps for flat drawing: a 2D affine transform (rotations about a point, scales, moves)
// and a clipping circle. Pure math, no state.
#pragma once

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Vec.h"

namespace ws {

/// p' = (a·x + b·y + tx, c·x + d·y + ty). Default: identity.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    /// This map after `o` (o is applied first).
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    /// Turn by `degrees` about `pivot`; counter-clockwise when y points up.
    static Affine2D rotation(float degrees, Vec2 pivot) {
        const float r = degrees * math::kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, -sn, sn, cs, pivot.x - cs * pivot.x + sn * pivot.y, pivot.y - sn * pivot.x - cs * pivot.y};
    }
    static Affine2D scaleMove(Vec2 scale, Vec2 move) { return {scale.x, 0, 0, scale.y, move.x, move.y}; }
};

/// A circle in the plane; radius <= 0 means none.
struct Circle2D {
    Vec2 center;
    float radius = 0;
    bool contains(Vec2 p) const { return (p - center).length() <= radius; }
};

}  // namespace ws
