#include "engine/render/TerrainRenderer.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"

namespace ws {

Mesh* TerrainRenderer::drawnMesh() const {
    if (m_mesh) return m_mesh.get();
    const Terrain* terrain = object().getComponent<Terrain>();
    if (!terrain) return nullptr;
    TerrainMesh t = terrain->buildMesh(std::max(step, 1), false);
    MeshData d;
    d.positions = std::move(t.positions);
    d.normals = std::move(t.normals);
    d.uvs = std::move(t.uvs);
    d.indices = std::move(t.indices);
    d.colors.assign(d.positions.size(), Color::white());
    m_mesh = std::make_unique<Mesh>();
    m_mesh->setName(object().name() + " (terrain mesh)");
    m_mesh->setData(std::move(d));
    return m_mesh.get();
}

void TerrainRenderer::reflect(TypeBuilder<TerrainRenderer>& t) {
    t.field("step", &TerrainRenderer::step).method("Rebuild", &TerrainRenderer::rebuild);
}

void registerTerrainRenderComponents(TypeRegistry& types) { types.add<TerrainRenderer, Renderer>("TerrainRenderer"); }

}  // namespace ws
