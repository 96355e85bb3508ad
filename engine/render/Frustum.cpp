/*
 * Builds the culling planes from a view-projection matrix, tests boxes and spheres against them,
 * and supplies the view and projection matrices. Planes are stored by component with inward unit
 * normals, so a plane sum is a signed distance, negative outside. Box tests expect world-space
 * bounds, which transformBounds produces from local ones.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace ws {

Frustum Frustum::fromMatrix(const Mat4& m) {
    Frustum f;
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    // A point is inside when -w <= x <= w in clip space, so row 3 plus row 0 is the left plane and
    // row 3 minus row 0 the right; y and z follow alike.
    Vec4 p[6] = {add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1), add(r3, r1, -1), add(r3, r2, 1), add(r3, r2, -1)};
    for (int i = 0; i < 6; ++i) {
        float len = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y + p[i].z * p[i].z);
        // Unit length makes the sums true distances, which the sphere test needs to compare them
        // with a radius.
        if (len > 0) p[i] = {p[i].x / len, p[i].y / len, p[i].z / len, p[i].w / len};
        f.m_x[i] = p[i].x;
        f.m_y[i] = p[i].y;
        f.m_z[i] = p[i].z;
        f.m_w[i] = p[i].w;
        f.m_ax[i] = std::abs(p[i].x);
        f.m_ay[i] = std::abs(p[i].y);
        f.m_az[i] = std::abs(p[i].z);
    }
    for (int i = 6; i < kLanes; ++i) f.m_w[i] = 1;  // zero normal, in front of everything
    return f;
}

bool Frustum::intersects(const Bounds& b) const {
    // No early out: most boxes tested are in view, and a branch per plane costs more than the sums.
    const Vec3 c = b.center, e = b.extents;
    int behind = 0;
    for (int i = 0; i < kLanes; ++i) {
        const float d = m_x[i] * c.x + m_y[i] * c.y + m_z[i] * c.z + m_w[i];
        // The box's reach along the plane normal. For normal (1, 0, 0) and extents (1, 2, 3) it is
        // 1, so a centre 0.5 behind the plane still touches and one 1.5 behind does not.
        const float r = m_ax[i] * e.x + m_ay[i] * e.y + m_az[i] * e.z;
        behind |= int(d + r < 0);
    }
    return !behind;
}

bool Frustum::intersectsSphere(Vec3 c, float radius) const {
    for (int i = 0; i < 6; ++i)
        if (m_x[i] * c.x + m_y[i] * c.y + m_z[i] * c.z + m_w[i] < -radius) return false;
    return true;
}

Bounds transformBounds(const Bounds& local, const Mat4& w) {
    // All four rows, the fourth thrown away, so each sum is one vector pass.
    const Vec3 c = local.center, e = local.extents;
    float oc[4], oe[4];
    for (int r = 0; r < 4; ++r) {
        oc[r] = w.m[r] * c.x + w.m[4 + r] * c.y + w.m[8 + r] * c.z + w.m[12 + r];
        // Absolute values keep the extents positive and the result enclosing every corner: a
        // unit-extent box turned 45 degrees about z gets x and y extents of about 1.41.
        oe[r] = std::abs(w.m[r]) * e.x + std::abs(w.m[4 + r]) * e.y + std::abs(w.m[8 + r]) * e.z;
    }
    return {{oc[0], oc[1], oc[2]}, {oe[0], oe[1], oe[2]}};
}

Mat4 cameraViewMatrix(const CameraDesc& c) { return Mat4::inverseTrs(c.position, c.rotation.normalized(), Vec3::one()); }

Mat4 cameraProjectionMatrix(const CameraDesc& c, float aspect) {
    float n = std::max(c.nearClip, 1e-3f);
    // Far always stays beyond near, so the depth range cannot collapse: near 5 with far 2 becomes
    // far 5.01.
    float f = std::max(c.farClip, n + 1e-2f);
    float fov = math::clamp(c.fieldOfView, 0.1f, 179.0f);
    return Mat4::perspective(fov, aspect > 0 ? aspect : 1.0f, n, f);
}

}  // namespace ws
