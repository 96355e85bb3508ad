// TerrainRenderer: draws the Terrain component on the same object with its first material, as a
// chunked render-server terrain whose chunks pick their level of detail by distance from each
// camera. drawnMesh() is one mesh over every `step`-th sample, in the object's space, built the
// first time it is asked for (for bounds and tools; it is not what is drawn).
// Depends on Renderer, Mesh and engine/terrain. Limits: a terrain regenerated after the first
// draw needs rebuild(); no visibility callbacks (the chunks are not instances).
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace ws {

class TypeRegistry;

class TerrainRenderer : public Renderer {
public:
    ~TerrainRenderer() override { withdraw(); }
    /// Samples between mesh vertices (1 = every sample); values below 1 are taken as 1.
    int step = 2;

    /// The terrain's mesh, built on first use; nullptr without a Terrain on the object.
    Mesh* drawnMesh() const override;
    /// Builds the mesh again from the current height map at the next draw.
    void rebuild();
    /// The server terrain drawing it (none while not enlisted or without a Terrain).
    TerrainId serverTerrain() const { return m_terrain; }

    static void reflect(TypeBuilder<TerrainRenderer>& t);

protected:
    void push(RenderModule& m, uint8_t changes) override;
    void release(RenderModule& m) override;

private:
    mutable std::unique_ptr<Mesh> m_mesh;
    TerrainId m_terrain;
    Vec3 m_origin{};    // where the chunks were built
    int m_builtLayer = 0;
    bool m_stale = false;
};

/// Registers TerrainRenderer (a Renderer).
void registerTerrainRenderComponents(TypeRegistry& types);

}  // namespace ws
