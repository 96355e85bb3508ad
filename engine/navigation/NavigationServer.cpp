/*
 * Collects bake geometry and provides the small path and heading calculations. Boxes become eight
 * corners and pass through the obstacle route, which appends blocking triangles and also derives a
 * solid volume from the convex hull of their ground projection. Vertices, indices and walkable
 * flags grow together, with one flag per whole triangle.
 */
#include "engine/navigation/NavigationServer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace ws {

void NavBakeInputs::addMesh(const std::vector<Vec3>& verts, const std::vector<uint32_t>& idx, bool walkableSurface) {
    // Earlier triangles without flags were all walkable; make that explicit before mixing.
    if (walkable.size() < triangleCount()) walkable.resize(triangleCount(), 1);
    // Taken before the insert, since the incoming indices count from 0 within their own mesh.
    auto base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    // Drops a trailing incomplete triangle: 7 indices keep 6.
    size_t whole = idx.size() / 3 * 3;
    for (size_t i = 0; i < whole; ++i) indices.push_back(base + idx[i]);
    // Resizing fills only the new entries, so flags of earlier triangles stay as they were.
    walkable.resize(triangleCount(), walkableSurface ? 1 : 0);
}

namespace {

// Positive when o, a, b turn left, zero when they lie on one line.
float crossZ(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull of points on the ground plane (monotone chain), counter-clockwise.
std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The top and bottom corners of an unrotated box project onto the same points, so duplicates
    // are common here.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && crossZ(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The way back may not pop points of the finished first chain; t marks that limit.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && crossZ(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The walk back ends on the starting point, so the repeated last entry is cut.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

void NavBakeInputs::addObstacleMesh(const std::vector<Vec3>& verts, const std::vector<uint32_t>& idx) {
    addMesh(verts, idx, false);
    if (verts.empty()) return;
    NavVolume v;
    std::vector<Vec2> ground;
    ground.reserve(verts.size());
    v.minY = v.maxY = verts.front().y;
    for (const Vec3& p : verts) {
        ground.push_back({p.x, p.z});
        v.minY = std::min(v.minY, p.y);
        v.maxY = std::max(v.maxY, p.y);
    }
    v.footprint = convexHull(std::move(ground));
    // A shape whose projection is a line or a point encloses no ground, so it adds triangles but
    // no volume.
    if (v.footprint.size() >= 3) volumes.push_back(std::move(v));
}

void NavBakeInputs::addBox(Vec3 centre, Vec3 h, Quat rotation) {
    std::vector<Vec3> v;
    v.reserve(8);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs of x, y and z: corner 5 is +x, -y, +z. The face table
        // relies on this numbering.
        Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        v.push_back(centre + rotation * local);
    }
    // Two triangles per face; winding does not matter for obstacles.
    static const std::vector<uint32_t> kFaces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    addObstacleMesh(v, kFaces);
}

void NavBakeInputs::clear() {
    vertices.clear();
    indices.clear();
    walkable.clear();
    volumes.clear();
}

float NavPath::length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
    return sum;
}

float navTurnHeading(float heading, Vec3 velocity, float angularSpeed, float dt) {
    if (!std::isfinite(heading)) heading = 0;
    float planar = velocity.x * velocity.x + velocity.z * velocity.z;
    // The limit is on squared speed, so below 0.01 m/s the heading holds instead of following
    // jitter. Writing !(dt > 0) also catches NaN.
    if (planar < 1e-4f || !(dt > 0) || !std::isfinite(planar)) return heading;
    float want = std::atan2(velocity.x, velocity.z) * math::kRad2Deg;
    float step = std::isfinite(angularSpeed) ? std::max(angularSpeed, 0.0f) * dt : 0.0f;
    float delta = math::deltaAngle(heading, want);
    // Lands exactly on the target once it is within reach, so it cannot overshoot. From 0 toward
    // 90 at 120 degrees per second, a 0.1 s step gives 12.
    float turned = std::abs(delta) <= step ? want : heading + (delta > 0 ? step : -step);
    return math::normalizeAngle(turned);
}

}  // namespace ws
