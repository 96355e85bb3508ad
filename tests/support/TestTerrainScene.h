// A fixed scene for render tests and benchmarks: a seeded hilly terrain (chunked with levels of
// detail, and optionally the same terrain as one full-resolution mesh on another layer), a forest
// of instanced low-poly trees, a gradient sky, a sun, fog and a text label. Uses only the
// RenderServer API, so it works headless too. The camera looks over the whole terrain.
#pragma once

#include <string>

#include "engine/render/RenderServer.h"

namespace ws {

/// Settings of the test scene; the defaults are what tests and benchmarks use.
struct TestTerrainSceneOptions {
    float size = 512.0f;          ///< terrain side, metres (256..512 sensible)
    float spacing = 1.0f;         ///< metres between height samples
    int trees = 2000;
    bool fog = true;
    bool label = true;
    bool fullResolutionCopy = false;  ///< also build the one-mesh terrain (layer kFullTerrainLayer)
    uint32_t seed = 7;
};

/// Ids and facts of a built test scene.
struct TestTerrainScene {
    static constexpr int kTerrainLayer = 8;
    static constexpr int kFullTerrainLayer = 9;
    CameraId camera;
    TerrainId terrain;
    InstanceId fullTerrain;   ///< none unless fullResolutionCopy
    BatchId trees;
    MeshId treeMesh;
    MaterialId terrainMaterial, treeMaterial, skyMaterial;
    Color fogColor, skyTop, skyHorizon;
    std::string label;        ///< drawn by addOverlay
    ScreenRect labelRect;           ///< panel behind the label, pixels at 1280 x 720 (scaled to the target)
    int64_t fullTerrainTriangles = 0;

    /// Adds the label panel and text to the overlay (call once a frame after clearOverlay).
    void addOverlay(RenderServer& server) const;
    /// Shows the one-mesh terrain instead of the chunked one (needs fullResolutionCopy).
    void useFullResolutionTerrain(RenderServer& server, bool on) const;
    /// Terrain height at world x, z (bilinear).
    float heightAt(float x, float z) const;

    std::vector<float> heights;
    int samples = 0;
    float spacing = 1.0f;
};

/// Builds the scene into `server` (sets light, fog and sky too).
TestTerrainScene buildTestTerrainScene(RenderServer& server, const TestTerrainSceneOptions& options = {});

}  // namespace ws
