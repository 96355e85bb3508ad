/*
 * Answers ray casts with plain geometry. rayArguments() vets a query and gives its unit direction
 * and length; rayShape() moves the ray into the shape's own frame and picks the routine for the
 * shape's kind. The routines offer candidates to a LocalHit, which keeps the nearest one ahead of
 * the origin, and rayShape() turns its normal back to world space. Distances need no conversion,
 * because moving and rotating a ray keeps lengths.
 */
#include "engine/physics/ShapeRay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace ws {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Starts at infinity, so the first candidate ahead of the origin wins; candidates at or behind the
// origin, and NaN, fail the test.
struct LocalHit {
    float t = kInf;
    Vec3 normal;
    void take(float at, Vec3 n) {
        if (at > 0 && at < t) {
            t = at;
            normal = n;
        }
    }
};

// Slab test: t0 is the latest entry over the three axes and t1 the earliest exit. With half
// extents of 1, o = (-3, 0, 0) and d = (1, 0, 0), x gives 2 and 4, y and z set no limit, and the
// hit is at 2 with normal (-1, 0, 0).
void rayBox(const BoxShape& b, Vec3 o, Vec3 d, LocalHit& hit) {
    float t0 = -kInf, t1 = kInf;
    Vec3 n;
    for (int i = 0; i < 3; ++i) {
        float h = b.halfExtents[i];
        // A ray parallel to this pair of faces is either outside them for good or not limited by
        // them; dividing by d[i] would be useless here.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h || o[i] > h) return;
            continue;
        }
        float a = (-h - o[i]) / d[i], c = (h - o[i]) / d[i];
        if (a > c) std::swap(a, c);
        if (a > t0) {
            t0 = a;
            n = {};
            n[i] = d[i] > 0 ? -1.0f : 1.0f;
        }
        t1 = std::min(t1, c);
        if (t0 > t1) return;
    }
    if (t0 > 0) hit.take(t0, n);  // t0 <= 0: the ray starts inside
}

// Entry of the ray into the sphere of radius r at c, when it starts outside.
void raySphere(Vec3 c, float r, Vec3 o, Vec3 d, LocalHit& hit) {
    Vec3 m = o - c;
    // Solves t*t + 2*b*t + k = 0, which holds only for a unit d. With r = 1 and m = (-3, 0, 0)
    // along +x: b = -3, k = 8, disc = 1, so t = 2.
    float b = dot(m, d), k = dot(m, m) - r * r;
    if (k <= 0) return;
    float disc = b * b - k;
    if (disc < 0) return;
    float t = -b - std::sqrt(disc);
    hit.take(t, (m + d * t).normalized());
}

void rayCapsule(const CapsuleShape& cap, Vec3 o, Vec3 d, LocalHit& hit) {
    Vec3 axis;
    axis[int(cap.axis)] = 1.0f;
    float r = cap.radius;
    // The height includes both caps: height 2 with radius 0.5 gives 0.5. A height below the
    // diameter gives 0, a plain sphere.
    float half = std::max(cap.height * 0.5f - r, 0.0f);
    // Inside: no hit, as for the other solids.
    float s = std::clamp(dot(o, axis), -half, half);
    if ((o - axis * s).sqrLength() <= r * r) return;
    raySphere(axis * half, r, o, d, hit);
    raySphere(axis * -half, r, o, d, hit);
    Vec3 op = o - axis * dot(o, axis), dp = d - axis * dot(d, axis);
    float a = dot(dp, dp);
    // A ray along the axis can enter only through the caps, which are already tested.
    if (a < 1e-12f) return;
    float b = dot(op, dp), c = dot(op, op) - r * r;
    float disc = b * b - a * c;
    if (disc < 0) return;
    float t = (-b - std::sqrt(disc)) / a;
    Vec3 p = o + d * t;
    // The side counts only between the cap centres; past them the cylinder goes on but the capsule
    // does not.
    if (std::abs(dot(p, axis)) <= half) hit.take(t, (p - axis * dot(p, axis)).normalized());
}

// Möller-Trumbore test: u and v are the weights of b and c at the crossing point, and the point is
// inside when neither is negative and their sum is at most 1.
void rayTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 o, Vec3 d, LocalHit& hit) {
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = cross(d, e2);
    float det = dot(e1, p);
    if (std::abs(det) < 1e-12f) return;
    float inv = 1.0f / det;
    Vec3 s = o - a;
    float u = dot(s, p) * inv;
    if (u < 0 || u > 1) return;
    Vec3 q = cross(s, e1);
    float v = dot(d, q) * inv;
    if (v < 0 || u + v > 1) return;
    float t = dot(e2, q) * inv;
    Vec3 n = cross(e1, e2).normalized();
    // Turned against the ray, so a triangle can be hit from both sides.
    hit.take(t, dot(n, d) > 0 ? -n : n);
}

void rayMesh(const MeshShape& m, Vec3 o, Vec3 d, LocalHit& hit) {
    const auto& v = m.vertices;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        // A triangle with an index past the vertices is skipped, as are one or two spare indices
        // at the end.
        if (a < v.size() && b < v.size() && c < v.size()) rayTriangle(v[a], v[b], v[c], o, d, hit);
    }
}

void rayHeightfield(const HeightfieldShape& h, Vec3 o, Vec3 d, float maxDistance, LocalHit& hit) {
    if (h.width < 2 || h.length < 2 || h.heights.size() < std::size_t(h.width) * std::size_t(h.length)) return;
    Vec3 e = o + d * maxDistance;
    // Stops at n - 2 because a cell also reads the next sample: with spacing 2 and 5 samples, 5
    // falls in cell 2 and 100 in cell 3.
    auto cell = [&](float v, int n) { return std::clamp(int(std::floor(v / h.spacing)), 0, n - 2); };
    int x0 = cell(std::min(o.x, e.x), h.width), x1 = cell(std::max(o.x, e.x), h.width);
    int z0 = cell(std::min(o.z, e.z), h.length), z1 = cell(std::max(o.z, e.z), h.length);
    auto at = [&](int x, int z) { return Vec3{float(x) * h.spacing, h.heights[std::size_t(z) * std::size_t(h.width) + std::size_t(x)], float(z) * h.spacing}; };
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            Vec3 a = at(x, z), b = at(x + 1, z), c = at(x, z + 1), dd = at(x + 1, z + 1);
            // Both triangles share the diagonal from a to dd, so the cell has no gap between them.
            rayTriangle(a, b, dd, o, d, hit);
            rayTriangle(a, dd, c, o, d, hit);
        }
}

}  // namespace

bool rayArguments(Vec3 origin, Vec3 direction, float maxDistance, Vec3& unitDir, float& length) {
    auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(origin) || !finite(direction)) {
        Log::error("Physics: ray with a non-finite origin or direction");
        return false;
    }
    unitDir = direction.normalized();
    // A normalized direction has length 1, so 0.5 clearly parts it from a zero vector.
    if (unitDir.sqrLength() < 0.5f) {
        Log::error("Physics: ray with a zero direction");
        return false;
    }
    if (!(maxDistance > 0)) return false;  // also NaN
    length = std::min(maxDistance, kMaxRayDistance);
    return true;
}

std::optional<ShapeRayHit> rayShape(const ShapeDef& shape, Vec3 center, const Pose& pose, Vec3 origin, Vec3 dir,
                                    float maxDistance) {
    Quat inv = pose.rotation.conjugate();
    // The pose is undone before the centre is taken off, because the centre is given in the pose's
    // frame.
    Vec3 o = inv * (origin - pose.position) - center;
    Vec3 d = inv * dir;
    LocalHit hit;
    if (auto* b = std::get_if<BoxShape>(&shape)) rayBox(*b, o, d, hit);
    else if (auto* s = std::get_if<SphereShape>(&shape)) raySphere({}, s->radius, o, d, hit);
    else if (auto* c = std::get_if<CapsuleShape>(&shape)) rayCapsule(*c, o, d, hit);
    else if (auto* m = std::get_if<MeshShape>(&shape)) rayMesh(*m, o, d, hit);
    else if (auto* h = std::get_if<HeightfieldShape>(&shape)) rayHeightfield(*h, o, d, maxDistance, hit);
    // With nothing hit, t is still infinite and fails this test for a finite maxDistance.
    if (!(hit.t <= maxDistance)) return std::nullopt;
    return ShapeRayHit{hit.t, pose.rotation * hit.normal};
}

}  // namespace ws
