/*
 * Hands a height map to the render server as a terrain and separately builds a coarser mesh on
 * request. push() compares the live terrain with the recorded origin, layer and stale flag, then
 * either updates the material or frees and recreates everything. rebuild() drops the mesh and sets
 * the flag that forces the second path.
 */
#include "engine/render/TerrainRenderer.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"

namespace ws {

Mesh* TerrainRenderer::drawnMesh() const {
    // The cached mesh is returned as it is, so a new step or new heights show only after
    // rebuild(), which also invalidates pointers returned earlier.
    if (m_mesh) return m_mesh.get();
    const Terrain* terrain = object().getComponent<Terrain>();
    if (!terrain) return nullptr;
    TerrainMesh t = terrain->buildMesh(std::max(step, 1), false);
    MeshData d;
    d.positions = std::move(t.positions);
    d.normals = std::move(t.normals);
    d.uvs = std::move(t.uvs);
    d.indices = std::move(t.indices);
    // Counts d.positions because t.positions has already been moved from.
    d.colors.assign(d.positions.size(), Color::white());
    m_mesh = std::make_unique<Mesh>();
    m_mesh->setName(object().name() + " (terrain mesh)");
    m_mesh->setData(std::move(d));
    return m_mesh.get();
}

void TerrainRenderer::rebuild() {
    m_mesh.reset();
    m_stale = true;
    markChanged();
}

void TerrainRenderer::push(RenderModule& m, uint8_t) {
    RenderServer& s = m.server();
    const Terrain* terrain = object().getComponent<Terrain>();
    if (!terrain) {
        release(m);
        return;
    }
    const HeightMap& map = terrain->heightMap();
    MaterialId material = m.materialId(sharedMaterial());
    // A changed map position or layer cannot be patched here and leads to a full rebuild.
    if (s.terrainChunkCount(m_terrain) > 0 && !m_stale && m_origin == map.position() && m_builtLayer == object().layer()) {
        s.setTerrainMaterial(m_terrain, material);
        return;
    }
    // The old terrain must go before m_terrain is overwritten below, or its handle would be lost.
    release(m);
    // The tolerance is relative: with an x spacing of 2, a difference above 0.002 warns.
    if (std::abs(map.spacingX() - map.spacingZ()) > 1e-3f * map.spacingX())
        Log::warning("TerrainRenderer: " + object().name() + " has different sample spacings along x and z; drawn with the x spacing");
    TerrainDesc d;
    d.width = map.resolutionX();
    d.length = map.resolutionZ();
    d.spacing = map.spacingX();
    d.origin = map.position();
    d.heights.reserve(map.samples().size());
    // Samples are scaled by the map's height, so 0.5 in a map 100 high becomes 50.
    for (float h : map.samples()) d.heights.push_back(h * map.size().y);
    d.material = material;
    d.layer = object().layer();
    m_terrain = s.createTerrain(std::move(d));
    m_origin = map.position();
    m_builtLayer = object().layer();
    m_stale = false;
}

void TerrainRenderer::release(RenderModule& m) {
    m.server().freeTerrain(m_terrain);
    m_terrain = {};
}

void TerrainRenderer::reflect(TypeBuilder<TerrainRenderer>& t) {
    t.field("step", &TerrainRenderer::step).method("Rebuild", &TerrainRenderer::rebuild);
}

void registerTerrainRenderComponents(TypeRegistry& types) { types.add<TerrainRenderer, Renderer>("TerrainRenderer"); }

}  // namespace ws
