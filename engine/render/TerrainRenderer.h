// TerrainRenderer: draws the Terrain component on the same object as a renderer like any other
// (its first material, culling, visibility callbacks). The mesh is built from the height map the
// first time it is drawn, in the object's space, every `step`-th sample.
// Depends on Renderer, Mesh and engine/terrain. Limits: a terrain regenerated after the first
// draw needs rebuild(); one mesh, no levels of detail.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace ws {

class TypeRegistry;

class TerrainRenderer : public Renderer {
public:
    /// Samples between mesh vertices (1 = every sample); values below 1 are taken as 1.
    int step = 2;

    /// The terrain's mesh, built on first use; nullptr without a Terrain on the object.
    Mesh* drawnMesh() const override;
    /// Builds the mesh again from the current height map at the next draw.
    void rebuild() { m_mesh.reset(); }

    static void reflect(TypeBuilder<TerrainRenderer>& t);

private:
    mutable std::unique_ptr<Mesh> m_mesh;
};

/// Registers TerrainRenderer (a Renderer).
void registerTerrainRenderComponents(TypeRegistry& types);

}  // namespace ws
