#include "engine/render/Frustum.h"

#include <cmath>

namespace ws {

Frustum Frustum::fromMatrix(const Mat4& m) {
    Frustum f;
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    Vec4 p[6] = {add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1), add(r3, r1, -1), add(r3, r2, 1), add(r3, r2, -1)};
    for (int i = 0; i < 6; ++i) {
        float len = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y + p[i].z * p[i].z);
        if (len > 0) p[i] = {p[i].x / len, p[i].y / len, p[i].z / len, p[i].w / len};
        f.m_planes[i] = p[i];
    }
    return f;
}

bool Frustum::intersects(const Bounds& b) const {
    for (const Vec4& p : m_planes) {
        float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        float r = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
        if (d + r < 0) return false;
    }
    return true;
}

bool Frustum::intersectsSphere(Vec3 c, float radius) const {
    for (const Vec4& p : m_planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

Bounds transformBounds(const Bounds& local, const Mat4& w) {
    Vec3 c = w.transformPoint(local.center);
    Vec3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::abs(w.at(r, 0)) * local.extents.x + std::abs(w.at(r, 1)) * local.extents.y + std::abs(w.at(r, 2)) * local.extents.z;
    return {c, e};
}

Mat4 cameraViewMatrix(const CameraDesc& c) { return Mat4::inverseTrs(c.position, c.rotation.normalized(), Vec3::one()); }

Mat4 cameraProjectionMatrix(const CameraDesc& c, float aspect) {
    float n = std::max(c.nearClip, 1e-3f);
    float f = std::max(c.farClip, n + 1e-2f);
    float fov = math::clamp(c.fieldOfView, 0.1f, 179.0f);
    return Mat4::perspective(fov, aspect > 0 ? aspect : 1.0f, n, f);
}

}  // namespace ws
