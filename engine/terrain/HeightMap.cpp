/*
 * Stores a grid of heights as fractions 0..1, row by row along x, and scales them by the map's
 * size when they are read in metres. The constructors, setSample and generate clamp what they
 * store, so readers can rely on that range and on at least two samples per axis. Point queries go
 * from world position to a 0..1 fraction to a blend of four samples. Smooth normals are computed
 * on demand and cached until a sample or the size changes.
 */
#include "engine/terrain/HeightMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace ws {
namespace {

// Keeps each side above zero, since positions are divided by it.
constexpr float kMinExtent = 1e-3f;

// Has to run before std::max or a clamp, whose comparisons with NaN are false and may let it
// through. Infinity also gives the fallback, not the nearest limit.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

Vec3 sanitizeSize(Vec3 s) {
    return {std::max(finiteOr(s.x, 1), kMinExtent), std::max(finiteOr(s.y, 1), kMinExtent),
            std::max(finiteOr(s.z, 1), kMinExtent)};
}

int sanitizeResolution(int r, const char* axis) {
    if (r >= 2) return r;
    Log::error(std::string("HeightMap: resolution ") + axis + " " + std::to_string(r) + " is below 2; using 2");
    return 2;
}

// Integer hash of a lattice point: the same on every platform, unlike std distributions.
uint32_t hashLattice(int32_t x, int32_t z, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative lattice coordinates and overflow give
    // the same hash everywhere.
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(z) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Eight unit gradients: no trigonometry, so the result does not depend on the maths library.
constexpr float kGradients[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                    {0.70710678f, 0.70710678f}, {-0.70710678f, 0.70710678f},
                                    {0.70710678f, -0.70710678f}, {-0.70710678f, -0.70710678f}};

float gradientDot(int32_t ix, int32_t iz, float fx, float fz, uint32_t seed) {
    // The lowest three bits of the hash pick one of the eight gradients.
    const float* g = kGradients[hashLattice(ix, iz, seed) & 7u];
    return g[0] * fx + g[1] * fz;
}

float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Gradient noise, roughly -0.7..0.7.
float gradientNoise(float x, float z, uint32_t seed) {
    // floor, not a cast, so that -0.25 falls in cell -1 with an offset of 0.75. A cast would round
    // towards zero and fold the cells around the origin.
    float flx = std::floor(x), flz = std::floor(z);
    auto ix = int32_t(flx), iz = int32_t(flz);
    float fx = x - flx, fz = z - flz;
    // Each corner's gradient is multiplied by the offset from that corner, so the noise is 0 at
    // every lattice point.
    float n00 = gradientDot(ix, iz, fx, fz, seed);
    float n10 = gradientDot(ix + 1, iz, fx - 1, fz, seed);
    float n01 = gradientDot(ix, iz + 1, fx, fz - 1, seed);
    float n11 = gradientDot(ix + 1, iz + 1, fx - 1, fz - 1, seed);
    float u = fade(fx), v = fade(fz);
    float a = n00 + (n10 - n00) * u;
    float b = n01 + (n11 - n01) * u;
    return a + (b - a) * v;
}

// Positions past the edge keep the edge's value: with 5 samples the index is held to 0..4, and NaN
// becomes 0.
float clampIndexT(float t, int res) { return math::clamp(finiteOr(t, 0), 0.0f, float(res - 1)); }

}  // namespace

HeightMap::HeightMap() : m_heights(4, 0.0f) {}

// The sample count comes from the corrected resolutions, so m_resX and m_resZ must stay declared
// before m_heights.
HeightMap::HeightMap(int resolutionX, int resolutionZ, Vec3 size, Vec3 position)
    : m_resX(sanitizeResolution(resolutionX, "x")),
      m_resZ(sanitizeResolution(resolutionZ, "z")),
      m_size(sanitizeSize(size)),
      m_position(position),
      m_heights(size_t(m_resX) * size_t(m_resZ), 0.0f) {}

HeightMap::HeightMap(int resolutionX, int resolutionZ, std::vector<float> heights, Vec3 size, Vec3 position)
    : HeightMap(resolutionX, resolutionZ, size, position) {
    // Compared with the corrected grid: a 1 x 4 request becomes 2 x 4 and needs 8 heights. On a
    // mismatch the zeros from the delegated constructor remain.
    if (heights.size() != m_heights.size()) {
        Log::error("HeightMap: " + std::to_string(heights.size()) + " heights given for a " +
                   std::to_string(m_resX) + " x " + std::to_string(m_resZ) + " grid; using a flat map");
        return;
    }
    for (size_t i = 0; i < heights.size(); ++i) m_heights[i] = math::clamp01(finiteOr(heights[i], 0));
}

void HeightMap::setSize(Vec3 size) {
    m_size = sanitizeSize(size);
    // The samples are fractions and stay as they are, but slopes depend on the size, so cached
    // normals no longer hold.
    m_normals.clear();
}

// Out-of-range indices read the nearest edge sample, whereas setSample ignores them.
float HeightMap::sample(int x, int z) const {
    x = math::clamp(x, 0, m_resX - 1);
    z = math::clamp(z, 0, m_resZ - 1);
    return m_heights[size_t(z) * size_t(m_resX) + size_t(x)];
}

void HeightMap::setSample(int x, int z, float height01) {
    if (x < 0 || z < 0 || x >= m_resX || z >= m_resZ) return;
    m_heights[size_t(z) * size_t(m_resX) + size_t(x)] = math::clamp01(finiteOr(height01, 0));
    // One sample also shapes its neighbours' normals, so the whole cache is dropped rather than
    // one entry.
    m_normals.clear();
}

// Not clamped, so that contains() can tell outside from inside. The result's y holds the fraction
// along z, and the height of worldPos is ignored.
Vec2 HeightMap::toNormalized(Vec3 worldPos) const {
    return {(worldPos.x - m_position.x) / m_size.x, (worldPos.z - m_position.z) / m_size.z};
}

bool HeightMap::contains(Vec3 worldPos) const {
    Vec2 n = toNormalized(worldPos);
    return n.x >= 0 && n.x <= 1 && n.y >= 0 && n.y <= 1;
}

// Metres above the map's base, without the position's y, which worldHeight adds. Outside the map
// the edge height continues.
float HeightMap::sampleHeight(Vec3 worldPos) const {
    Vec2 n = toNormalized(worldPos);
    return interpolatedHeight(n.x, n.y);
}

float HeightMap::worldHeight(float x, float z) const { return m_position.y + sampleHeight({x, 0, z}); }

float HeightMap::interpolatedHeight(float u, float v) const {
    float tx = clampIndexT(u * float(m_resX - 1), m_resX);
    float tz = clampIndexT(v * float(m_resZ - 1), m_resZ);
    // The cell index stops one short of the last sample so that x0 + 1 exists. With 5 samples, u =
    // 0.6 gives tx = 2.4, cell 2 and fx = 0.4; u = 1 gives cell 3 and fx = 1, which is exactly the
    // last sample.
    int x0 = std::min(int(tx), m_resX - 2), z0 = std::min(int(tz), m_resZ - 2);
    float fx = tx - float(x0), fz = tz - float(z0);
    float h00 = sample(x0, z0), h10 = sample(x0 + 1, z0);
    float h01 = sample(x0, z0 + 1), h11 = sample(x0 + 1, z0 + 1);
    float a = h00 + (h10 - h00) * fx;
    float b = h01 + (h11 - h01) * fx;
    return (a + (b - a) * fz) * m_size.y;
}

Vec3 HeightMap::sampleNormal(int x, int z) const {
    // Central differences inside, one-sided at the edges.
    int xl = std::max(x - 1, 0), xr = std::min(x + 1, m_resX - 1);
    int zl = std::max(z - 1, 0), zr = std::min(z + 1, m_resZ - 1);
    // The divisor is the distance really spanned, two spacings inside and one at an edge, and
    // never zero because each axis has at least two samples. A rise of 1 m per metre along x gives
    // (-1, 1, 0) before normalising, a 45 degree slope.
    float dhdx = (heightMetres(xr, z) - heightMetres(xl, z)) / (float(xr - xl) * spacingX());
    float dhdz = (heightMetres(x, zr) - heightMetres(x, zl)) / (float(zr - zl) * spacingZ());
    return Vec3{-dhdx, 1.0f, -dhdz}.normalized();
}

// Does not clamp x and z; interpolatedNormal passes indices inside the grid.
Vec3 HeightMap::cachedNormal(int x, int z) const {
    // NaN in x marks an entry not computed yet, so only the normals that are asked for cost
    // anything.
    if (m_normals.empty()) m_normals.assign(m_heights.size(), Vec3{std::nanf(""), 0, 0});
    Vec3& n = m_normals[size_t(z) * size_t(m_resX) + size_t(x)];
    if (std::isnan(n.x)) n = sampleNormal(x, z);
    return n;
}

Vec3 HeightMap::interpolatedNormal(float u, float v) const {
    float tx = clampIndexT(u * float(m_resX - 1), m_resX);
    float tz = clampIndexT(v * float(m_resZ - 1), m_resZ);
    int x0 = std::min(int(tx), m_resX - 2), z0 = std::min(int(tz), m_resZ - 2);
    float fx = tx - float(x0), fz = tz - float(z0);
    Vec3 a = lerpUnclamped(cachedNormal(x0, z0), cachedNormal(x0 + 1, z0), fx);
    Vec3 b = lerpUnclamped(cachedNormal(x0, z0 + 1), cachedNormal(x0 + 1, z0 + 1), fx);
    // A blend of unit vectors is shorter than one, hence the normalising; a zero or NaN result
    // falls back to straight up.
    Vec3 n = lerpUnclamped(a, b, fz).normalized();
    return n.sqrLength() > 0 ? n : Vec3::up();
}

float HeightMap::steepness(float u, float v) const { return angleBetween(interpolatedNormal(u, v), Vec3::up()); }

float HeightMap::minWorldHeight() const {
    // The lowest fraction is also the lowest height, since sanitizeSize keeps the vertical size
    // positive.
    return m_position.y + *std::min_element(m_heights.begin(), m_heights.end()) * m_size.y;
}

float HeightMap::maxWorldHeight() const {
    return m_position.y + *std::max_element(m_heights.begin(), m_heights.end()) * m_size.y;
}

// Two passes: the first sums the noise and finds its range, the second needs that range to scale
// each sample. The same settings give the same raw noise on each run.
HeightMap HeightMap::generate(const HeightMapGenSettings& s, Vec3 position) {
    HeightMap map(s.resolutionX, s.resolutionZ, s.size, position);
    int octaves = std::clamp(s.octaves, 1, 12);
    if (octaves != s.octaves) Log::warning("HeightMap: octaves " + std::to_string(s.octaves) + " clamped to 1..12");
    float feature = std::max(finiteOr(s.featureSize, 160), 1e-2f);
    // Read back from the map, as the constructor may have corrected the resolution and size in the
    // settings.
    const int rx = map.m_resX, rz = map.m_resZ;
    const Vec3 size = map.m_size;

    // Fractal sum of gradient noise, then stretched to the hill range so that every seed uses it.
    std::vector<float> raw(map.m_heights.size());
    float lo = 1e30f, hi = -1e30f;
    for (int z = 0; z < rz; ++z) {
        for (int x = 0; x < rx; ++x) {
            // Noise is sampled in metres, not grid steps, so a finer grid shows the same hills in
            // more detail.
            float wx = float(x) / float(rx - 1) * size.x, wz = float(z) / float(rz - 1) * size.z;
            float freq = 1.0f / feature, amp = 1.0f, sum = 0.0f;
            for (int o = 0; o < octaves; ++o) {
                // Each octave gets its own seed, so the layers do not repeat one pattern at
                // different scales.
                sum += amp * gradientNoise(wx * freq, wz * freq, s.seed + uint32_t(o) * 1013u);
                freq *= s.lacunarity;
                amp *= s.persistence;
            }
            float& r = raw[size_t(z) * size_t(rx) + size_t(x)];
            r = finiteOr(sum, 0);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
    }
    // A map with almost no variation divides by 1, which avoids a division by zero and leaves the
    // hill part near 0.
    float range = hi - lo > 1e-6f ? hi - lo : 1.0f;
    float mean = 0.5f;
    float maxSide = std::max(size.x, size.z);
    for (int z = 0; z < rz; ++z) {
        for (int x = 0; x < rx; ++x) {
            size_t i = size_t(z) * size_t(rx) + size_t(x);
            float hill01 = (raw[i] - lo) / range;
            float h = s.baseHeight + s.hillHeight * hill01;
            if (s.playAreaRadius > 0) {
                float u = float(x) / float(rx - 1), v = float(z) / float(rz - 1);
                float dx = (u - s.playAreaCentre.x) * size.x, dz = (v - s.playAreaCentre.y) * size.z;
                // Distance as a fraction of the longer side, so the area stays round on an oblong
                // map: on 200 x 100 m, a point 50 m away has d = 0.25.
                float d = std::sqrt(dx * dx + dz * dz) / maxSide;
                float falloff = std::max(s.playAreaFalloff, 1e-4f);
                // Full weight at the radius, none one falloff further out. With radius 0.2 and
                // falloff 0.1, d = 0.25 lies halfway through the blend.
                float w = 1.0f - math::smoothStep(0, 1, (d - s.playAreaRadius) / falloff);
                // Centred on 0.5 so that bumps go above and below the play height: hillHeight 0.4
                // and roughness 0.1 give at most 0.02 either way.
                float flat = s.playAreaHeight + (hill01 - mean) * s.hillHeight * s.playAreaRoughness;
                h = math::lerpUnclamped(h, flat, w);
            }
            map.m_heights[i] = math::clamp01(finiteOr(h, 0));
        }
    }
    return map;
}

TerrainMesh HeightMap::buildMesh(int step, bool worldSpace) const {
    if (step < 1) {
        Log::warning("HeightMap: mesh step " + std::to_string(step) + " raised to 1");
        step = 1;
    }
    // The last sample is always added, so the mesh reaches the far edge even when step does not
    // divide evenly: 6 samples with step 2 give 0, 2, 4, 5. The loop stops before it, so it is not
    // added twice.
    auto axis = [step](int res) {
        std::vector<int> idx;
        for (int i = 0; i < res - 1; i += step) idx.push_back(i);
        idx.push_back(res - 1);
        return idx;
    };
    std::vector<int> xs = axis(m_resX), zs = axis(m_resZ);
    const size_t nx = xs.size(), nz = zs.size();
    Vec3 origin = worldSpace ? m_position : Vec3{};

    TerrainMesh mesh;
    mesh.positions.reserve(nx * nz);
    mesh.normals.reserve(nx * nz);
    mesh.uvs.reserve(nx * nz);
    for (int z : zs) {
        for (int x : xs) {
            float u = float(x) / float(m_resX - 1), v = float(z) / float(m_resZ - 1);
            mesh.positions.push_back(origin + Vec3{u * m_size.x, heightMetres(x, z), v * m_size.z});
            // Uses neighbours on the full grid whatever the step, so a coarse mesh keeps the
            // shading of the fine terrain.
            mesh.normals.push_back(sampleNormal(x, z));
            mesh.uvs.push_back({u, v});
        }
    }
    mesh.indices.reserve((nx - 1) * (nz - 1) * 6);
    for (size_t j = 0; j + 1 < nz; ++j) {
        for (size_t i = 0; i + 1 < nx; ++i) {
            // Vertices were added row by row along x, so the next row's vertex lies nx further on.
            auto v00 = uint32_t(j * nx + i), v10 = v00 + 1;
            auto v01 = uint32_t((j + 1) * nx + i), v11 = v01 + 1;
            // (x,z) (x,z+1) (x+1,z) and (x+1,z) (x,z+1) (x+1,z+1): both face +y.
            mesh.indices.insert(mesh.indices.end(), {v00, v01, v10, v10, v01, v11});
        }
    }
    return mesh;
}

}  // namespace ws
