// Procedural meshes: primitives (box, sphere, capsule, cylinder, cone, plane), composed low-poly
// models built by appending transformed, tinted primitives, and terrain meshes from a height grid,
// whole or in chunks with levels of detail. Pure CPU code on MeshData, no GL.
// Conventions: y up, metres; triangles are wound so that cross(b - a, c - a) points outward.
// Box, sphere, capsule and cylinder are centred on the origin; the cone stands on y = 0.
#pragma once

#include <vector>

#include "engine/render/RenderTypes.h"

namespace ws {

/// One terrain chunk: its box and one mesh per level of detail (level 0 = full resolution).
struct TerrainChunkMesh {
    int chunkX = 0;
    int chunkZ = 0;
    Bounds bounds;
    std::vector<MeshData> lods;
};

/// A height grid cut into square chunks.
struct TerrainChunks {
    int chunksX = 0;
    int chunksZ = 0;
    int chunkCells = 0;
    std::vector<TerrainChunkMesh> chunks;  ///< row by row along z
};

class MeshBuilder {
public:
    /// Axis-aligned box with flat faces, `size` metres along each axis.
    static MeshData box(Vec3 size = {1, 1, 1}, Color color = Color::white());
    /// UV sphere; at least 3 segments and 2 rings.
    static MeshData sphere(float radius = 0.5f, int segments = 16, int rings = 12, Color color = Color::white());
    /// Capsule along y, `height` end to end (at least 2 * radius).
    static MeshData capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8,
                            Color color = Color::white());
    /// Cylinder along y with flat caps.
    static MeshData cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16, Color color = Color::white(),
                             bool caps = true);
    /// Cone with its base on y = 0 and its tip at y = height.
    static MeshData cone(float radius = 0.5f, float height = 1.0f, int segments = 16, Color color = Color::white(),
                         bool cap = true);
    /// Flat plane on y = 0 facing up, `size` along x and z, divided into `subdivisions` squares a side.
    static MeshData plane(Vec2 size = {10, 10}, int subdivisions = 1, Color color = Color::white());

    /// Whole height grid as one mesh, every `step`-th sample (step 1 = full resolution).
    /// `heights` has width * length samples, row by row along z; sample (0, 0) is at the origin.
    static MeshData terrain(const float* heights, int width, int length, float spacing, Color color = Color::white(),
                            int step = 1);
    /// Height grid cut into chunks of `chunkCells` cells with `lodCount` levels each (level n uses
    /// every 2^n-th sample). Chunk edges get skirts hanging `skirtDepth` metres down (negative =
    /// chosen from the chunk's height range) so neighbours at other levels leave no cracks.
    static TerrainChunks terrainChunks(const float* heights, int width, int length, float spacing, int chunkCells,
                                       int lodCount, Color color = Color::white(), float skirtDepth = -1.0f);

    /// Appends `mesh` moved by `world`, its vertex colours multiplied by `tint`.
    MeshBuilder& append(const MeshData& mesh, const Mat4& world, Color tint = Color::white());
    /// Appends `mesh` scaled, rotated, then moved; normals follow non-uniform scales correctly.
    MeshBuilder& append(const MeshData& mesh, Vec3 position, Quat rotation = Quat::identity(), Vec3 scale = Vec3::one(),
                        Color tint = Color::white());
    /// The composed mesh so far.
    const MeshData& mesh() const { return m_mesh; }
    /// Moves the composed mesh out and starts empty.
    MeshData build();

private:
    MeshData m_mesh;
};

}  // namespace ws
