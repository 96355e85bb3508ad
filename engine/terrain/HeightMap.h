// HeightMap: a regular grid of terrain heights with sampling, normals, a seeded generator and a
// triangle-mesh export.
//
// Heights are stored normalised to 0..1 and scaled by size.y: the world height of a sample is
// position.y + height * size.y. The grid spans position.x .. position.x + size.x along x and
// position.z .. position.z + size.z along z, with resolutionX x resolutionZ samples (at least 2 a
// side). Samples are stored row by row: index = z * resolutionX + x.
//
// Depends on engine/math and engine/core/Log only. Plain data: no rendering and no physics (the
// renderer, the physics server and the navigation bake consume the mesh or the samples).
// Limits: sampling outside the grid clamps to the nearest edge; non-finite coordinates read the
// grid's corner. The generator is deterministic for a seed on every platform (own integer hash,
// no std distributions).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"

namespace ws {

/// Parameters of the procedural generator. Distances in normalised map units (0..1) unless named.
struct HeightMapGenSettings {
    uint32_t seed = 1;                  ///< same seed, same terrain
    int resolutionX = 257;              ///< samples along x (>= 2)
    int resolutionZ = 257;              ///< samples along z (>= 2)
    Vec3 size{512, 60, 512};            ///< metres: x width, y height of a normalised 1, z length
    int octaves = 5;                    ///< fractal layers of noise (1..12)
    float featureSize = 160;            ///< metres: wavelength of the broadest hills
    float persistence = 0.5f;           ///< amplitude factor from one octave to the next
    float lacunarity = 2.0f;            ///< frequency factor from one octave to the next
    float baseHeight = 0.1f;            ///< normalised floor of the hills
    float hillHeight = 0.8f;            ///< normalised range of the hills above the floor
    Vec2 playAreaCentre{0.5f, 0.5f};    ///< normalised centre of the flat-ish play area
    float playAreaRadius = 0.18f;       ///< normalised radius of the play area (0 = none)
    float playAreaFalloff = 0.12f;      ///< normalised width of the blend back to the hills
    float playAreaHeight = 0.25f;       ///< normalised height the play area settles at
    float playAreaRoughness = 0.08f;    ///< fraction of the hill relief kept inside the play area
    bool operator==(const HeightMapGenSettings&) const = default;
};

/// Triangle mesh of a height map: positions, per-vertex normals, uvs (0..1 over the map), and
/// indices wound so that cross(v1 - v0, v2 - v0) points up (+y): per cell (x,z) (x,z+1) (x+1,z).
struct TerrainMesh {
    std::vector<Vec3> positions;        ///< metres, world or local space (see HeightMap::buildMesh)
    std::vector<Vec3> normals;          ///< unit vectors
    std::vector<Vec2> uvs;              ///< u along x, v along z, both 0..1
    std::vector<uint32_t> indices;      ///< three per triangle
    /// Number of triangles.
    size_t triangleCount() const { return indices.size() / 3; }
};

class HeightMap {
public:
    /// A flat 2 x 2 map of 1 x 1 x 1 m at the origin.
    HeightMap();
    /// A flat map; resolutions below 2 are raised to 2 with an error in the log.
    HeightMap(int resolutionX, int resolutionZ, Vec3 size, Vec3 position = {});
    /// A map from normalised heights (row by row, z major); a wrong count logs an error and gives a
    /// flat map of that resolution; values are clamped to 0..1, non-finite values read 0.
    HeightMap(int resolutionX, int resolutionZ, std::vector<float> heights, Vec3 size, Vec3 position = {});

    /// Hills of fractal noise with a flat-ish play area, deterministic for the seed.
    static HeightMap generate(const HeightMapGenSettings& settings, Vec3 position = {});

    int resolutionX() const { return m_resX; }
    int resolutionZ() const { return m_resZ; }
    /// Metres: x width, y height of a normalised 1, z length.
    Vec3 size() const { return m_size; }
    /// World position of the corner at sample (0, 0) and height 0.
    Vec3 position() const { return m_position; }
    /// Moves the map (the samples stay).
    void setPosition(Vec3 position) { m_position = position; }
    /// Changes the extent; components below 1e-3 m are raised to it.
    void setSize(Vec3 size);
    /// Metres between neighbouring samples along x and z.
    float spacingX() const { return m_size.x / float(m_resX - 1); }
    float spacingZ() const { return m_size.z / float(m_resZ - 1); }

    /// Normalised height of a sample (indices clamped to the grid).
    float sample(int x, int z) const;
    /// Sets a normalised height (clamped to 0..1); out-of-range indices are ignored.
    void setSample(int x, int z, float height01);
    /// All normalised samples, row by row.
    const std::vector<float>& samples() const { return m_heights; }

    /// Bilinear height in metres above position.y at the world x,z of `worldPos` (y is ignored).
    float sampleHeight(Vec3 worldPos) const;
    /// World y of the surface at world x,z: position.y + sampleHeight.
    float worldHeight(float x, float z) const;
    /// Bilinear height in metres above position.y at normalised coordinates (u along x, v along z).
    float interpolatedHeight(float u, float v) const;
    /// Unit surface normal at normalised coordinates, bilinear between the sample normals.
    Vec3 interpolatedNormal(float u, float v) const;
    /// Slope in degrees (0 flat, 90 vertical) at normalised coordinates.
    float steepness(float u, float v) const;
    /// Normalised coordinates of a world position (not clamped).
    Vec2 toNormalized(Vec3 worldPos) const;
    /// True when the world x,z lies on the map (edges included).
    bool contains(Vec3 worldPos) const;
    /// Lowest and highest world y of the samples.
    float minWorldHeight() const;
    float maxWorldHeight() const;

    /// Triangle mesh over every `step`-th sample (the last row and column are always kept);
    /// world space adds position, local space is relative to it.
    TerrainMesh buildMesh(int step = 1, bool worldSpace = true) const;

private:
    float heightMetres(int x, int z) const { return sample(x, z) * m_size.y; }
    Vec3 sampleNormal(int x, int z) const;
    /// sampleNormal, worked out once per sample: whatever walks the ground asks for the same few
    /// samples again and again.
    Vec3 cachedNormal(int x, int z) const;

    int m_resX = 2;
    int m_resZ = 2;
    Vec3 m_size{1, 1, 1};
    Vec3 m_position{};
    std::vector<float> m_heights;
    /// The sample normals asked for so far (x NaN: not yet); emptied when the heights or the size
    /// change.
    mutable std::vector<Vec3> m_normals;
};

}  // namespace ws
