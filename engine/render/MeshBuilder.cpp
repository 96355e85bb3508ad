/*
 * Generates triangle meshes: primitives, height-field terrain, and compositions of other meshes.
 * Primitives add triangles through addTriangle, which fixes the winding from a wanted outward
 * direction, so callers need not order the corners; terrain goes through gridPatch, which writes
 * its surface indices directly. Spheres, capsules and cylinder walls are profiles that revolve
 * spins about y. append gathers transformed copies in m_mesh until build hands the result over and
 * empties the builder, while the shape and terrain functions keep no state between calls.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace ws {
namespace {

// Pushes to the four arrays together so that they stay the same length and one index addresses
// them all. The arguments are values, so an element of m itself can be passed while the arrays
// grow.
uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv, Color c) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.push_back(c);
    return uint32_t(m.positions.size() - 1);
}

// Adds a triangle wound so that its face normal agrees with `outward`.
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    Vec3 fn = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (dot(fn, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Convex shapes: every face points away from an inner point.
void addTriangleAway(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 inside) {
    Vec3 centroid = (m.positions[a] + m.positions[b] + m.positions[c]) / 3.0f;
    addTriangle(m, a, b, c, centroid - inside);
}

// Vertical profile revolved around y: rows of (radius, y, normal) from bottom to top.
struct ProfilePoint {
    float radius;
    float y;
    Vec3 normal;  // in the x-y plane for angle 0
};

// A row has segments + 1 vertices: the last repeats the first position with u = 1, because sharing
// it would run the texture backwards across the last segment. Triangles are turned away from
// inside, so that point must be enclosed by a convex shape.
void revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments, Color color, Vec3 inside) {
    const uint32_t base = uint32_t(m.positions.size());
    const int rows = int(profile.size());
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * math::kPi * float(s) / float(segments);
            float ca = std::cos(a), sa = std::sin(a);
            const ProfilePoint& p = profile[r];
            Vec3 pos{p.radius * ca, p.y, p.radius * sa};
            Vec3 n{p.normal.x * ca, p.normal.y, p.normal.x * sa};
            addVertex(m, pos, n.normalized(), {float(s) / float(segments), float(r) / float(std::max(rows - 1, 1))}, color);
        }
    }
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t i0 = base + uint32_t(r * (segments + 1) + s), i1 = i0 + 1;
            uint32_t i2 = i0 + uint32_t(segments + 1), i3 = i2 + 1;
            // Degenerate triangles at the poles are skipped.
            if (profile[r].radius > 1e-6f) addTriangleAway(m, i0, i1, i3, inside);
            if (profile[r + 1].radius > 1e-6f) addTriangleAway(m, i0, i3, i2, inside);
        }
    }
}

// The disc has its own rim vertices, because a side wall ends at the same positions with other
// normals and sharing them would smooth the edge. With 8 segments it adds 10 vertices and 8
// triangles; up picks the normal, and the winding follows from it.
void addDisc(MeshData& m, float radius, float y, int segments, Color color, bool up) {
    Vec3 n = up ? Vec3::up() : Vec3::down();
    uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f}, color);
    uint32_t first = uint32_t(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * math::kPi * float(s) / float(segments);
        addVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, color);
    }
    for (int s = 0; s < segments; ++s) addTriangle(m, centre, first + uint32_t(s), first + uint32_t(s) + 1, n);
}

float sampleHeight(const float* h, int w, int l, int x, int z) {
    x = std::clamp(x, 0, w - 1);
    z = std::clamp(z, 0, l - 1);
    return h[size_t(z) * size_t(w) + size_t(x)];
}

// Slope is the height difference over the distance between the samples. Inside the grid that is
// two cells; on a border sampleHeight clamps the outer neighbour to the sample itself, so it is
// one. With heights 0, 2, 4 and spacing 1, x = 1 gives 4 / 2 and x = 0 gives 2 / 1, slope 2 both
// times.
Vec3 gridNormal(const float* h, int w, int l, float spacing, int x, int z) {
    float dx = sampleHeight(h, w, l, x + 1, z) - sampleHeight(h, w, l, x - 1, z);
    float dz = sampleHeight(h, w, l, x, z + 1) - sampleHeight(h, w, l, x, z - 1);
    float sx = (x > 0 && x < w - 1) ? 2.0f : 1.0f, sz = (z > 0 && z < l - 1) ? 2.0f : 1.0f;
    return Vec3{-dx / (sx * spacing), 1.0f, -dz / (sz * spacing)}.normalized();
}

// Sample coordinates from a to b (inclusive) every `step`, always ending on b.
std::vector<int> steps(int a, int b, int step) {
    // step must be at least 1 or the loop would not end, so terrain raises it first. From 0 to 10
    // by 4 gives 0, 4, 8, 10, the last gap being shorter.
    std::vector<int> v;
    for (int i = a; i < b; i += step) v.push_back(i);
    v.push_back(b);
    return v;
}

// A grid patch over samples xs x zs; optional skirts on its four edges.
MeshData gridPatch(const float* h, int w, int l, float spacing, const std::vector<int>& xs, const std::vector<int>& zs,
                   Color color, float skirt) {
    // Positions, normals and uvs come from the whole height field, not the patch, so neighbouring
    // patches agree at shared samples in place, shading and texture. Normals use adjacent samples
    // even when xs and zs skip some.
    MeshData m;
    const int nx = int(xs.size()), nz = int(zs.size());
    const float u = w > 1 ? 1.0f / float(w - 1) : 0.0f, v = l > 1 ? 1.0f / float(l - 1) : 0.0f;
    m.positions.reserve(size_t(nx) * nz + 4 * (nx + nz));
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i)
            addVertex(m, {float(xs[i]) * spacing, sampleHeight(h, w, l, xs[i], zs[j]), float(zs[j]) * spacing},
                      gridNormal(h, w, l, spacing, xs[i], zs[j]), {float(xs[i]) * u, float(zs[j]) * v}, color);
    for (int j = 0; j + 1 < nz; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            uint32_t a = uint32_t(j * nx + i), b = uint32_t((j + 1) * nx + i), c = b + 1, d = a + 1;
            // Split along alternating diagonals so that slopes do not all lean one way.
            if ((i + j) % 2 == 0) {
                m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
            } else {
                m.indices.insert(m.indices.end(), {a, b, d, d, b, c});
            }
        }
    }
    if (skirt > 0) {
        Vec3 centre{(float(xs.front()) + float(xs.back())) * 0.5f * spacing, 0,
                    (float(zs.front()) + float(zs.back())) * 0.5f * spacing};
        // Hangs a strip below a row of existing vertices, covering cracks where a neighbouring
        // patch uses another step. The lower row copies normals, uvs and colours from above, so
        // the strip is shaded like the edge it hangs from.
        auto edge = [&](std::vector<uint32_t> ring) {
            std::vector<uint32_t> low;
            for (uint32_t i : ring) {
                Vec3 p = m.positions[i];
                low.push_back(addVertex(m, {p.x, p.y - skirt, p.z}, m.normals[i], m.uvs[i], m.colors[i]));
            }
            for (size_t k = 0; k + 1 < ring.size(); ++k) {
                // The strip is vertical, so a horizontal direction from the patch centre is enough
                // to turn both triangles outwards.
                Vec3 mid = (m.positions[ring[k]] + m.positions[ring[k + 1]]) * 0.5f;
                Vec3 out{mid.x - centre.x, 0, mid.z - centre.z};
                addTriangle(m, ring[k], ring[k + 1], low[k + 1], out);
                addTriangle(m, ring[k], low[k + 1], low[k], out);
            }
        };
        std::vector<uint32_t> e;
        for (int i = 0; i < nx; ++i) e.push_back(uint32_t(i));
        edge(e);
        e.clear();
        for (int i = 0; i < nx; ++i) e.push_back(uint32_t((nz - 1) * nx + i));
        edge(e);
        e.clear();
        for (int j = 0; j < nz; ++j) e.push_back(uint32_t(j * nx));
        edge(e);
        e.clear();
        for (int j = 0; j < nz; ++j) e.push_back(uint32_t(j * nx + nx - 1));
        edge(e);
    }
    return m;
}

}  // namespace

// Each of the six faces has its own four corners, 24 vertices in all, so normals stay flat and uvs
// run 0..1 per face. Opposite faces use the same tangents, which would wind one of them inwards
// without addTriangle.
MeshData MeshBuilder::box(Vec3 size, Color color) {
    MeshData m;
    Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int a = 0; a < 3; ++a) {
        for (int sgn = -1; sgn <= 1; sgn += 2) {
            Vec3 n = axes[a] * float(sgn);
            Vec3 t1 = axes[(a + 1) % 3], t2 = axes[(a + 2) % 3];
            Vec3 c = scale(n, h);
            Vec3 e1 = scale(t1, h), e2 = scale(t2, h);
            uint32_t i0 = addVertex(m, c - e1 - e2, n, {0, 0}, color);
            uint32_t i1 = addVertex(m, c + e1 - e2, n, {1, 0}, color);
            uint32_t i2 = addVertex(m, c + e1 + e2, n, {1, 1}, color);
            uint32_t i3 = addVertex(m, c - e1 + e2, n, {0, 1}, color);
            addTriangle(m, i0, i1, i2, n);
            addTriangle(m, i0, i2, i3, n);
        }
    }
    return m;
}

MeshData MeshBuilder::sphere(float radius, int segments, int rings, Color color) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float phi = math::kPi * float(r) / float(rings) - math::kPi * 0.5f;  // -90..90 degrees
        Vec3 n{std::cos(phi), std::sin(phi), 0};
        // The end rows get radius exactly 0 because the cosine of a rounded 90 degrees need not be
        // 0, and revolve decides by this radius which pole triangles to leave out.
        profile.push_back({r == 0 || r == rings ? 0.0f : radius * std::cos(phi), radius * std::sin(phi), n});
    }
    MeshData m;
    revolve(m, profile, segments, color, Vec3::zero());
    return m;
}

MeshData MeshBuilder::capsule(float radius, float height, int segments, int rings, Color color) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // height includes both caps: radius 0.5 and height 2 give half = 0.5, so the equators sit at y
    // = -0.5 and 0.5 and the poles at -1 and 1. The band between the two equator rows is the
    // straight side. A height below 2 * radius gives half = 0, leaving a sphere.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float phi = math::kPi * 0.5f * float(r) / float(rings) - math::kPi * 0.5f;
        profile.push_back({r == 0 ? 0.0f : radius * std::cos(phi), -half + radius * std::sin(phi), {std::cos(phi), std::sin(phi), 0}});
    }
    for (int r = 0; r <= rings; ++r) {
        float phi = math::kPi * 0.5f * float(r) / float(rings);
        profile.push_back({r == rings ? 0.0f : radius * std::cos(phi), half + radius * std::sin(phi), {std::cos(phi), std::sin(phi), 0}});
    }
    MeshData m;
    revolve(m, profile, segments, color, Vec3::zero());
    return m;
}

MeshData MeshBuilder::cylinder(float radius, float height, int segments, Color color, bool caps) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    MeshData m;
    revolve(m, {{radius, -h, {1, 0, 0}}, {radius, h, {1, 0, 0}}}, segments, color, Vec3::zero());
    if (caps) {
        addDisc(m, radius, h, segments, color, true);
        addDisc(m, radius, -h, segments, color, false);
    }
    return m;
}

MeshData MeshBuilder::cone(float radius, float height, int segments, Color color, bool cap) {
    segments = std::max(segments, 3);
    MeshData m;
    // The side runs along (-radius, height) in the x-y plane, and (height, radius) is
    // perpendicular to it. Unlike the cylinder, which is centred on the origin, the cone stands on
    // y = 0 with its tip at height.
    Vec3 n = Vec3{height, radius, 0}.normalized();
    Vec3 inside{0, height * 0.25f, 0};
    // One tip vertex per segment keeps the side shading smooth around the axis.
    for (int s = 0; s < segments; ++s) {
        float a0 = 2.0f * math::kPi * float(s) / float(segments), a1 = 2.0f * math::kPi * float(s + 1) / float(segments);
        float am = (a0 + a1) * 0.5f;
        uint32_t i0 = addVertex(m, {radius * std::cos(a0), 0, radius * std::sin(a0)}, Vec3{n.x * std::cos(a0), n.y, n.x * std::sin(a0)},
                                {float(s) / float(segments), 0}, color);
        uint32_t i1 = addVertex(m, {radius * std::cos(a1), 0, radius * std::sin(a1)}, Vec3{n.x * std::cos(a1), n.y, n.x * std::sin(a1)},
                                {float(s + 1) / float(segments), 0}, color);
        uint32_t tip = addVertex(m, {0, height, 0}, Vec3{n.x * std::cos(am), n.y, n.x * std::sin(am)},
                                 {(float(s) + 0.5f) / float(segments), 1}, color);
        addTriangleAway(m, i0, i1, tip, inside);
    }
    if (cap) addDisc(m, radius, 0, segments, color, false);
    return m;
}

// size.y runs along z. subdivisions counts cells per side, so 2 gives 3 x 3 vertices and 8
// triangles.
MeshData MeshBuilder::plane(Vec2 size, int subdivisions, Color color) {
    subdivisions = std::max(subdivisions, 1);
    MeshData m;
    const int n = subdivisions + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float u = float(i) / float(subdivisions), v = float(j) / float(subdivisions);
            addVertex(m, {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, Vec3::up(), {u, v}, color);
        }
    for (int j = 0; j < subdivisions; ++j)
        for (int i = 0; i < subdivisions; ++i) {
            uint32_t a = uint32_t(j * n + i), b = a + uint32_t(n), c = b + 1, d = a + 1;
            addTriangle(m, a, b, c, Vec3::up());
            addTriangle(m, a, c, d, Vec3::up());
        }
    return m;
}

MeshData MeshBuilder::terrain(const float* heights, int width, int length, float spacing, Color color, int step) {
    if (!heights || width < 2 || length < 2) return {};
    step = std::max(step, 1);
    // width and length count samples, so there is one cell fewer each way. Step 2 over width 6
    // keeps x = 0, 2, 4, 5.
    return gridPatch(heights, width, length, spacing, steps(0, width - 1, step), steps(0, length - 1, step), color, 0.0f);
}

TerrainChunks MeshBuilder::terrainChunks(const float* heights, int width, int length, float spacing, int chunkCells,
                                         int lodCount, Color color, float skirtDepth) {
    TerrainChunks out;
    if (!heights || width < 2 || length < 2) return out;
    chunkCells = std::max(chunkCells, 1);
    lodCount = std::max(lodCount, 1);
    out.chunkCells = chunkCells;
    // This is the cell count, width - 1, divided by chunkCells and rounded up: width 65 with 16
    // cells gives 63 / 16 + 1 = 4, and width 66 gives 5, the last chunk being one cell wide.
    out.chunksX = (width - 2) / chunkCells + 1;
    out.chunksZ = (length - 2) / chunkCells + 1;
    for (int cz = 0; cz < out.chunksZ; ++cz) {
        for (int cx = 0; cx < out.chunksX; ++cx) {
            int x0 = cx * chunkCells, x1 = std::min(x0 + chunkCells, width - 1);
            int z0 = cz * chunkCells, z1 = std::min(z0 + chunkCells, length - 1);
            float lo = heights[size_t(z0) * width + x0], hi = lo;
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    float v = heights[size_t(z) * width + x];
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            // A negative depth asks for an automatic one. Heights 2 to 10 with spacing 1 give 8 *
            // 0.25 + 2 = 4; the bounds below then reach from lo - skirt = -2 up to hi = 10, so
            // they enclose the skirts too.
            float skirt = skirtDepth >= 0 ? skirtDepth : (hi - lo) * 0.25f + spacing * 2.0f;
            TerrainChunkMesh c;
            c.chunkX = cx;
            c.chunkZ = cz;
            c.bounds = {{(float(x0) + float(x1)) * 0.5f * spacing, (lo + hi) * 0.5f - skirt * 0.5f, (float(z0) + float(z1)) * 0.5f * spacing},
                        {(float(x1) - float(x0)) * 0.5f * spacing, (hi - lo) * 0.5f + skirt * 0.5f, (float(z1) - float(z0)) * 0.5f * spacing}};
            for (int lod = 0; lod < lodCount; ++lod) {
                // The step doubles per level and stops at the chunk size: 16 cells give 1, 2, 4,
                // 8, 16, then 16 again for further levels.
                int step = std::min(1 << lod, chunkCells);
                c.lods.push_back(gridPatch(heights, width, length, spacing, steps(x0, x1, step), steps(z0, z1, step), color, skirt));
            }
            out.chunks.push_back(std::move(c));
        }
    }
    return out;
}

MeshBuilder& MeshBuilder::append(const MeshData& mesh, const Mat4& world, Color tint) {
    const uint32_t base = uint32_t(m_mesh.positions.size());
    // Determinant sign of the upper 3x3 tells whether the winding flips.
    Vec3 c0{world.m[0], world.m[1], world.m[2]}, c1{world.m[4], world.m[5], world.m[6]}, c2{world.m[8], world.m[9], world.m[10]};
    bool flip = dot(cross(c0, c1), c2) < 0;
    // Normals transform by the inverse transpose; its columns are the cofactors.
    Vec3 r0 = cross(c1, c2), r1 = cross(c2, c0), r2 = cross(c0, c1);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        m_mesh.positions.push_back(world.transformPoint(mesh.positions[i]));
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
        // The cofactors are the inverse transpose times the determinant, and normalizing removes
        // that factor. Scale (2, 1, 1) turns normal (1, 1, 0) into (1, 2, 0) before normalizing,
        // leaning away from the stretched axis.
        Vec3 tn = r0 * n.x + r1 * n.y + r2 * n.z;
        // A negative determinant leaves the cofactors with the opposite sign. Mirroring by (-1, 1,
        // 1) first gives (1, 0, 0) for normal (1, 0, 0), and this turns it into (-1, 0, 0).
        if (flip) tn = -tn;
        m_mesh.normals.push_back(tn.normalized());
        m_mesh.uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{});
        m_mesh.colors.push_back((i < mesh.colors.size() ? mesh.colors[i] : Color::white()) * tint);
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i] + base, b = mesh.indices[i + 1] + base, c = mesh.indices[i + 2] + base;
        if (flip) std::swap(b, c);
        m_mesh.indices.insert(m_mesh.indices.end(), {a, b, c});
    }
    return *this;
}

MeshBuilder& MeshBuilder::append(const MeshData& mesh, Vec3 position, Quat rotation, Vec3 s, Color tint) {
    return append(mesh, Mat4::trs(position, rotation, s), tint);
}

MeshData MeshBuilder::build() {
    MeshData out = std::move(m_mesh);
    // Needed for reuse: a moved-from vector has unspecified contents, and the next append takes
    // its index base from the size of positions.
    m_mesh = {};
    return out;
}

}  // namespace ws
