/*
 * Gives a scene object a height map that is built on demand. The queries all go through map(),
 * which fills m_map from the fields when it is empty and places it at the object's current
 * position on each call. Edited fields therefore have no effect until regenerate() empties m_map,
 * while a moved object is picked up at once. onCreate() calls map() only to pay for the generation
 * at that point instead of at the first query.
 */
#include "engine/terrain/Terrain.h"

#include "engine/core/Reflection.h"
#include "engine/terrain/HeightMapCache.h"
#include "engine/scene/World.h"

namespace ws {

HeightMap& Terrain::map() const {
    if (!m_map) {
        HeightMapGenSettings g;
        g.seed = uint32_t(seed);
        // One number serves both sides: with a size.x different from size.z the spacing differs
        // per axis, not the sample count.
        g.resolutionX = g.resolutionZ = resolution;
        g.size = size;
        g.octaves = octaves;
        g.featureSize = featureSize;
        g.persistence = persistence;
        g.lacunarity = lacunarity;
        g.baseHeight = baseHeight;
        g.hillHeight = hillHeight;
        g.playAreaCentre = playAreaCentre;
        g.playAreaRadius = playAreaRadius;
        g.playAreaFalloff = playAreaFalloff;
        g.playAreaHeight = playAreaHeight;
        g.playAreaRoughness = playAreaRoughness;
        m_map = HeightMapCache::get(g);
    }
    // Terrains are placed, not turned: the map follows the object's position only.
    m_map->setPosition(transform().position());
    return *m_map;
}

const HeightMap& Terrain::heightMap() const { return map(); }

// Stays in use until regenerate() drops it; from then on the map comes from the fields again.
void Terrain::setHeightMap(HeightMap m) { m_map = std::move(m); }

// Nothing is generated here; the next query does that. A reference taken earlier from heightMap()
// is invalid after this call.
void Terrain::regenerate() { m_map.reset(); }

float Terrain::sampleHeight(Vec3 worldPos) const { return map().sampleHeight(worldPos); }

float Terrain::worldHeight(Vec3 worldPos) const { return map().worldHeight(worldPos.x, worldPos.z); }

Vec3 Terrain::interpolatedNormal(float u, float v) const { return map().interpolatedNormal(u, v); }

Vec2 Terrain::toNormalized(Vec3 worldPos) const { return map().toNormalized(worldPos); }

bool Terrain::contains(Vec3 worldPos) const { return map().contains(worldPos); }

TerrainMesh Terrain::buildMesh(int step, bool worldSpace) const { return map().buildMesh(step, worldSpace); }

// An object named "Terrain" that lacks the component does not end the search: the lookup by type
// still runs. Gives null without a current engine.
Terrain* Terrain::find() {
    if (!Engine::hasCurrent()) return nullptr;
    if (SceneObject* o = findObject("Terrain"))
        if (auto* t = o->getComponent<Terrain>()) return t;
    return findObjectOfType<Terrain>();
}

void Terrain::onCreate() { map(); }

void Terrain::reflect(TypeBuilder<Terrain>& t) {
    t.field("seed", &Terrain::seed)
        .field("resolution", &Terrain::resolution)
        .field("size", &Terrain::size)
        .field("octaves", &Terrain::octaves)
        .field("featureSize", &Terrain::featureSize)
        .field("persistence", &Terrain::persistence)
        .field("lacunarity", &Terrain::lacunarity)
        .field("baseHeight", &Terrain::baseHeight)
        .field("hillHeight", &Terrain::hillHeight)
        .field("playAreaCentre", &Terrain::playAreaCentre)
        .field("playAreaRadius", &Terrain::playAreaRadius)
        .field("playAreaFalloff", &Terrain::playAreaFalloff)
        .field("playAreaHeight", &Terrain::playAreaHeight)
        .field("playAreaRoughness", &Terrain::playAreaRoughness)
        .field("walkable", &Terrain::walkable)
        .method("Regenerate", &Terrain::regenerate)
        .order(-1000);
}

}  // namespace ws
