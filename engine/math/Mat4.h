// Column-major 4x4 matrices for transforms and cameras (left-handed, y up, z forward).
#pragma once

#include "engine/math/Quat.h"

namespace ws {

// Builds, combines and applies transforms that act on column vectors, so in a * b the right-hand
// matrix acts first. A new Mat4 is the identity, and ortho and inverseTrs rely on this by writing
// only some entries, while perspective has to clear it first.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 identity() { return {}; }
    static Mat4 trs(Vec3 t, Quat r, Vec3 s) {
        Mat4 o;
        // The columns are the scaled axes after rotation, so a point is scaled, then turned, then
        // moved.
        Vec3 cx = r * Vec3{s.x, 0, 0}, cy = r * Vec3{0, s.y, 0}, cz = r * Vec3{0, 0, s.z};
        o.m[0] = cx.x; o.m[1] = cx.y; o.m[2] = cx.z; o.m[3] = 0;
        o.m[4] = cy.x; o.m[5] = cy.y; o.m[6] = cy.z; o.m[7] = 0;
        o.m[8] = cz.x; o.m[9] = cz.y; o.m[10] = cz.z; o.m[11] = 0;
        o.m[12] = t.x; o.m[13] = t.y; o.m[14] = t.z; o.m[15] = 1;
        return o;
    }
    Mat4 operator*(const Mat4& b) const {
        Mat4 o;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(r, k) * b.at(k, c);
                o.at(r, c) = s;
            }
        return o;
    }
    // The fourth row is ignored and nothing is divided by w, so this suits affine matrices, not
    // the result of perspective.
    Vec3 transformPoint(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    Vec3 transformVector(Vec3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    /// Left-handed perspective projection to clip space with z in [-1, 1]; fov is vertical, degrees.
    static Mat4 perspective(float fovDeg, float aspect, float zNear, float zFar) {
        Mat4 o;
        float f = 1.0f / std::tan(fovDeg * math::kDeg2Rad * 0.5f);
        // The identity's 1 at (3, 3) would otherwise be added to w, which must equal the view z
        // alone.
        for (float& v : o.m) v = 0;
        o.at(0, 0) = f / aspect;
        o.at(1, 1) = f;
        // With zNear 1 and zFar 3 the two terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z
        // = 3 gives (6 - 3) / 3 = 1.
        o.at(2, 2) = (zFar + zNear) / (zFar - zNear);
        o.at(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
        o.at(3, 2) = 1.0f;
        return o;
    }
    static Mat4 ortho(float l, float r, float b, float t, float n, float f) {
        Mat4 o;
        o.at(0, 0) = 2 / (r - l); o.at(1, 1) = 2 / (t - b); o.at(2, 2) = 2 / (f - n);
        o.at(0, 3) = -(r + l) / (r - l); o.at(1, 3) = -(t + b) / (t - b); o.at(2, 3) = -(f + n) / (f - n);
        return o;
    }
    /// Inverse of a rigid transform with positive scale (view matrices).
    static Mat4 inverseTrs(Vec3 t, Quat r, Vec3 s) {
        // The conjugate undoes the rotation only for a unit quaternion, and no component of s may
        // be zero.
        Quat ri = r.conjugate();
        Vec3 is{1 / s.x, 1 / s.y, 1 / s.z};
        Mat4 o;
        Vec3 cx = scale(ri * Vec3::right(), is), cy = scale(ri * Vec3::up(), is), cz = scale(ri * Vec3::forward(), is);
        o.m[0] = cx.x; o.m[1] = cx.y; o.m[2] = cx.z;
        o.m[4] = cy.x; o.m[5] = cy.y; o.m[6] = cy.z;
        o.m[8] = cz.x; o.m[9] = cz.y; o.m[10] = cz.z;
        // Needs the 3x3 part filled in first. With no rotation, scale 2 and t.x = 4, the move is
        // -4 * 0.5 = -2, so x = 4 maps back to 0.
        Vec3 it = o.transformVector(-t);
        o.m[12] = it.x; o.m[13] = it.y; o.m[14] = it.z;
        return o;
    }
};

}  // namespace ws
