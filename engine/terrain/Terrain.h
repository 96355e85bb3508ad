// Terrain: the scene component that holds a height map. The map is generated from the fields
// below (a seeded generator, through the cache of generated maps) the first time it is needed, and follows the object's position
// (rotation and scale are not applied). Animals find it through the object named "Terrain".
//
// Depends on engine/scene and engine/terrain/HeightMap. The renderer takes buildMesh() or the
// samples; a physics terrain collider takes heightMap() (heights are normalised, times size.y).
// The navigation module bakes the walkable mesh from it at scene load.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/terrain/HeightMap.h"

namespace ws {

template <class T> class TypeBuilder;

class Terrain : public Component {
public:
    // Generator settings (see HeightMapGenSettings); changes take effect at regenerate().
    int seed = 1;                       ///< same seed, same terrain
    int resolution = 257;               ///< samples per side
    Vec3 size{512, 60, 512};            ///< metres: x width, y height range, z length
    int octaves = 5;
    float featureSize = 160;            ///< metres: wavelength of the broadest hills
    float persistence = 0.5f;
    float lacunarity = 2.0f;
    float baseHeight = 0.1f;            ///< normalised
    float hillHeight = 0.8f;            ///< normalised
    Vec2 playAreaCentre{0.5f, 0.5f};    ///< normalised
    float playAreaRadius = 0.18f;       ///< normalised; 0 = no play area
    float playAreaFalloff = 0.12f;      ///< normalised
    float playAreaHeight = 0.25f;       ///< normalised
    float playAreaRoughness = 0.08f;
    /// Whether the navigation bake walks on it.
    bool walkable = true;

    /// The height map, positioned at the object; generated on first use.
    const HeightMap& heightMap() const;
    /// Replaces the generated map with `map` (its position is replaced by the object's).
    void setHeightMap(HeightMap map);
    /// Generates the map again from the fields.
    void regenerate();

    /// Height in metres above the terrain object's y at the world x,z of `worldPos` (clamped to
    /// the edges).
    float sampleHeight(Vec3 worldPos) const;
    /// World y of the surface at the x,z of `worldPos`.
    float worldHeight(Vec3 worldPos) const;
    /// Unit normal at normalised coordinates (u along x, v along z, 0..1 over the terrain).
    Vec3 interpolatedNormal(float u, float v) const;
    /// Normalised coordinates of a world position.
    Vec2 toNormalized(Vec3 worldPos) const;
    /// True when the world x,z lies over the terrain.
    bool contains(Vec3 worldPos) const;
    /// Render or collision mesh over every `step`-th sample, in the object's space or the world's.
    TerrainMesh buildMesh(int step = 1, bool worldSpace = false) const;

    /// The scene's terrain: the one on the object named "Terrain", else the first active one.
    static Terrain* find();

    void onCreate() override;
    static void reflect(TypeBuilder<Terrain>& t);

private:
    HeightMap& map() const;
    mutable std::optional<HeightMap> m_map;
};

}  // namespace ws
