// The render server: everything that is drawn, reached by ids with plain data (RenderTypes.h).
// This class keeps the whole render state on the CPU, culls every enabled camera against it,
// simulates particles and trails, and keeps the 2D overlay list, so it runs headless as it is:
// createNullRenderServer() returns it with no backend. A GPU backend (engine/backends/GlRenderer)
// derives from it and turns the culled state into draw calls in render().
// Frame use: update(dt) -> cull() -> render() -> (readPixels / saveScreenshot) -> present by the window.
// Culling follows what changed: a camera that did not change since the last cull keeps its results
// and only the instances set or freed since then are tested again.
// Ids are generational handles with slot reuse: a freed id is refused from then on. Bad ids are
// logged as warnings and ignored. Not thread-safe.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/FontMetrics.h"
#include "engine/render/RenderTypes.h"

namespace ws {

class Frustum;

/// What one camera saw at the last cull().
struct CameraView {
    CameraId camera;
    Mat4 view;
    Mat4 projection;
    std::vector<InstanceId> instances;  ///< in slot order (byIndex)
    struct BatchCopies {
        BatchId batch;
        std::vector<uint32_t> copies;  ///< indices into the batch's matrices
    };
    std::vector<BatchCopies> batches;
    struct TerrainPick {
        TerrainId terrain;
        std::vector<std::pair<uint32_t, uint8_t>> chunks;  ///< chunk index and level of detail
    };
    std::vector<TerrainPick> terrains;
    std::vector<ParticleSystemId> particles;
    std::vector<LineId> lines;
    std::vector<TrailId> trails;
};

/// The order of the instance lists: by slot, then generation (a total order over handles).
struct ByIndex {
    template <class Tag>
    bool operator()(Handle<Tag> a, Handle<Tag> b) const {
        return a.index() != b.index() ? a.index() < b.index() : a.generation() < b.generation();
    }
};

/// Instances that entered or left the union of all cameras' views at the last cull().
struct VisibilityChanges {
    std::vector<InstanceId> becameVisible;
    std::vector<InstanceId> becameInvisible;
};

/// A live particle (world space, or emitter space when the system is not world-space).
struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
};

/// One point of a trail with the time it was left.
struct TrailPoint {
    Vec3 position;
    float time = 0;
};

class RenderServer {
public:
    RenderServer();
    virtual ~RenderServer();
    RenderServer(const RenderServer&) = delete;
    RenderServer& operator=(const RenderServer&) = delete;

    // ---- meshes
    /// Stores a mesh (repaired with a warning when malformed); none for an empty mesh.
    MeshId createMesh(MeshData data);
    /// Replaces the mesh's data; instances using it pick it up.
    bool updateMesh(MeshId id, MeshData data);
    void freeMesh(MeshId id);
    /// The stored data, or nullptr.
    const MeshData* meshData(MeshId id) const;
    /// Local box of the mesh (zero box for a bad id).
    Bounds meshBounds(MeshId id) const;
    /// Gives the mesh a simpler one for when it is small on screen; the far mesh then belongs to it
    /// and is freed with it. `below` 0 takes the level of detail away. False for bad ids or values.
    bool setMeshLod(MeshId id, const MeshLod& lod);
    /// The mesh's level of detail, or nullptr when it has none.
    const MeshLod* meshLod(MeshId id) const;
    /// What an instance of `mesh` at `world` draws seen from `eye` through a projection whose
    /// vertical scale is `focal` (1 / tan of half the field of view): the mesh itself, its far
    /// mesh, or none.
    MeshId meshAt(MeshId mesh, const Mat4& world, Vec3 eye, float focal) const;

    // ---- textures
    /// Texture from RGBA8 pixels; none (with an error) for invalid pixels.
    TextureId createTexture(const ImageData& image, TextureOptions options = {});
    /// Texture from a PNG or JPEG file, decoded by the backend; headless only checks the file exists.
    TextureId loadTexture(const std::string& path, TextureOptions options = {});
    bool updateTexture(TextureId id, const ImageData& image);
    void freeTexture(TextureId id);
    /// Pixel size, zero when unknown (headless file textures).
    Vec2 textureSize(TextureId id) const;

    // ---- materials
    MaterialId createMaterial(const MaterialDesc& desc);
    bool setMaterial(MaterialId id, const MaterialDesc& desc);
    void freeMaterial(MaterialId id);
    const MaterialDesc* material(MaterialId id) const;
    /// Equal for materials that draw alike (everything but the name); 0 for a bad id.
    uint64_t materialLook(MaterialId id) const;
    /// Instances with the same draw group can be drawn in one instanced call.
    uint64_t drawGroup(MaterialId material, MeshId mesh) const;
    bool setMaterialColor(MaterialId id, Color color);
    bool setMaterialTexture(MaterialId id, TextureId texture);
    /// Named properties; "_Color" and "_MainTex" address the main colour and texture.
    bool setMaterialFloat(MaterialId id, const std::string& name, float value);
    bool setMaterialColor(MaterialId id, const std::string& name, Color value);
    bool setMaterialTexture(MaterialId id, const std::string& name, TextureId texture);

    // ---- instances
    InstanceId createInstance(const InstanceDesc& desc);
    bool setInstance(InstanceId id, const InstanceDesc& desc);
    bool setInstanceTransform(InstanceId id, const Mat4& world);
    bool setInstanceVisible(InstanceId id, bool visible);
    bool setInstanceMaterial(InstanceId id, MaterialId material);
    bool setInstanceMesh(InstanceId id, MeshId mesh);
    bool setInstanceLayer(InstanceId id, int layer);
    void freeInstance(InstanceId id);
    const InstanceDesc* instance(InstanceId id) const;
    /// World box of the instance (zero box for a bad id).
    Bounds instanceBounds(InstanceId id) const;

    // ---- instanced batches
    BatchId createBatch(const BatchDesc& desc);
    bool setBatch(BatchId id, const BatchDesc& desc);
    bool setBatchTransforms(BatchId id, std::vector<Mat4> worlds);
    void freeBatch(BatchId id);
    const BatchDesc* batch(BatchId id) const;

    // ---- terrain
    /// Builds the chunk meshes (all levels) once; none with an error for a bad grid.
    TerrainId createTerrain(TerrainDesc desc);
    bool setTerrainMaterial(TerrainId id, MaterialId material);
    void freeTerrain(TerrainId id);
    /// Chunk count of a terrain (0 for a bad id).
    int terrainChunkCount(TerrainId id) const;

    // ---- environment
    void setLight(const LightDesc& light);
    const LightDesc& light() const { return m_light; }
    void setFog(const FogDesc& fog);
    const FogDesc& fog() const { return m_fog; }
    /// Sky material (ShaderKind::Sky) drawn by cameras that clear to the skybox; none = background colour.
    void setSky(MaterialId material);
    MaterialId sky() const { return m_sky; }

    // ---- cameras
    CameraId createCamera(const CameraDesc& desc);
    bool setCamera(CameraId id, const CameraDesc& desc);
    void freeCamera(CameraId id);
    const CameraDesc* camera(CameraId id) const;
    /// Enabled cameras in drawing order (depth, then creation).
    std::vector<CameraId> camerasByDepth() const;

    // ---- particles
    ParticleSystemId createParticles(const ParticleDesc& desc);
    /// Changes the settings; live particles stay.
    bool setParticles(ParticleSystemId id, const ParticleDesc& desc);
    bool setParticlePose(ParticleSystemId id, Vec3 position, Quat rotation);
    /// Starts (or restarts) emission; emits the burst.
    bool playParticles(ParticleSystemId id);
    /// Stops emission; `clear` also removes the live particles.
    bool stopParticles(ParticleSystemId id, bool clear = false);
    /// True from play until stopped, or until a non-looping cycle ended and its particles died.
    bool isPlaying(ParticleSystemId id) const;
    int particleCount(ParticleSystemId id) const;
    void freeParticles(ParticleSystemId id);
    const ParticleDesc* particles(ParticleSystemId id) const;
    /// Live particles of a system (empty for a bad id).
    const std::vector<Particle>& liveParticles(ParticleSystemId id) const;

    // ---- lines and trails
    LineId createLine(const LineDesc& desc);
    bool setLine(LineId id, const LineDesc& desc);
    void freeLine(LineId id);
    const LineDesc* line(LineId id) const;
    TrailId createTrail(const TrailDesc& desc);
    bool setTrail(TrailId id, const TrailDesc& desc);
    /// Moves the trail's head; a point is left every `minVertexDistance` metres while emitting.
    bool setTrailPosition(TrailId id, Vec3 position);
    bool clearTrail(TrailId id);
    void freeTrail(TrailId id);
    const TrailDesc* trail(TrailId id) const;
    /// Points from oldest to newest, the head last.
    const std::vector<TrailPoint>& trailPoints(TrailId id) const;

    // ---- 2D overlay (drawn over every camera, in list order)
    void clearOverlay();
    void addOverlay(const OverlayCommand& command);
    /// Solid or textured quad; `clip` (when given) limits it.
    void drawQuad(const OverlayQuad& quad, const ScreenRect* clip = nullptr);
    void drawText(const OverlayText& text, const ScreenRect* clip = nullptr);
    const std::vector<OverlayCommand>& overlay() const { return m_overlay; }
    /// Size of a text in pixels with the server's font; `maxWidth` 0 = one line per line break.
    Vec2 measureText(std::string_view text, float pixelSize, bool richText = true, float maxWidth = 0.0f) const;
    /// The font used for layout (the real font in the GL backend, a fixed approximation headless).
    const FontMetrics& fontMetrics() const { return *m_font; }
    void setFontMetrics(std::shared_ptr<const FontMetrics> font);

    // ---- frame
    /// Advances particles and trails by `dt` seconds (scaled time).
    void update(float dt);
    /// Culls for every enabled camera; fills cameraView() and visibilityChanges().
    void cull();
    /// Draws the culled frame and the overlay. Headless: only counts.
    virtual void render();
    /// What a camera saw at the last cull (nullptr for a camera that was not culled).
    const CameraView* cameraView(CameraId id) const;
    /// Instances visible to `camera` at the last cull, in slot order.
    const std::vector<InstanceId>& visibleInstances(CameraId camera) const;
    bool isVisibleTo(InstanceId instance, CameraId camera) const;
    /// Visible to any camera at the last cull.
    bool isVisible(InstanceId instance) const;
    const VisibilityChanges& visibilityChanges() const { return m_changes; }
    /// Counters of the last cull (estimates) or, with a backend, of the last render.
    const RenderStats& stats() const { return m_stats; }

    /// How many objects the server holds, for leak checks: a scene's go when it unloads.
    struct LiveObjects {
        std::size_t meshes = 0, textures = 0, terrains = 0, instances = 0, particleSystems = 0;
        bool operator==(const LiveObjects&) const = default;
    };
    LiveObjects liveObjects() const {
        return {m_meshes.size(), m_textures.size(), m_terrains.size(), m_instances.size(), m_particles.size()};
    }
    /// Instance visibility tests the last cull() made (all instances when a camera changed).
    int lastCullTests() const { return m_cullTests; }

    /// Drawing target in pixels. Headless: as set (default 1280 x 720); backends follow the window.
    int targetWidth() const { return m_targetWidth; }
    int targetHeight() const { return m_targetHeight; }
    void setTargetSize(int width, int height);
    /// Share of the target's size the 3D views are drawn at, then scaled up (the overlay stays
    /// sharp); clamped to [0.25, 1], NaN keeps the current value. Headless: only kept.
    void setRenderScale(float scale);
    float renderScale() const { return m_renderScale; }
    /// Reads the last rendered frame (rows top down, alpha 255); false headless.
    virtual bool readPixels(ImageData& out);
    /// Writes the last rendered frame as PNG; false (logged) headless or on a write error.
    virtual bool saveScreenshot(const std::string& path);
    /// "null", or the GL renderer string.
    virtual std::string rendererName() const { return "null"; }

protected:
    struct MeshRecord {
        MeshData data;
        Bounds bounds;
        uint32_t revision = 0;
        MeshLod lod;
    };
    struct TextureRecord {
        ImageData image;  // cleared by backends after upload
        TextureOptions options;
        std::string path;
        int width = 0, height = 0;
        uint32_t revision = 0;
    };
    struct InstanceRecord {
        InstanceDesc desc;
        Bounds worldBounds;
        Bounds meshBounds;  // the mesh's local box, kept so a move needs no mesh lookup
        bool boundsDirty = true;  // the mesh (or its box) changed: both boxes are stale
    };
    struct MaterialRecord {
        MaterialDesc desc;
        uint64_t look = 0;
    };
    struct CameraRecord {
        CameraDesc desc;
        uint32_t revision = 0;  // grows when the description changed
    };
    struct BatchRecord {
        BatchDesc desc;
        std::vector<Bounds> worldBounds;
        bool boundsDirty = true;
        uint32_t revision = 0;
    };
    struct TerrainChunk {
        Bounds bounds;
        std::vector<uint32_t> lodFirstIndex;  // into the terrain's index list, per level
        std::vector<uint32_t> lodIndexCount;
    };
    struct TerrainRecord {
        TerrainDesc desc;  // heights cleared after building
        MeshData mesh;     // every chunk at every level, one vertex list
        std::vector<TerrainChunk> chunks;
    };
    struct ParticleRecord {
        ParticleDesc desc;
        std::vector<Particle> live;
        bool playing = false;
        bool emitting = false;
        float cycleTime = 0;
        float emitCarry = 0;
        std::mt19937 rng;
    };
    struct TrailRecord {
        TrailDesc desc;
        std::vector<TrailPoint> points;
        bool hasHead = false;
    };

    /// Hooks for backends, called after the CPU state changed (ids still valid in the call).
    virtual void onMeshChanged(MeshId) {}
    virtual void onMeshFreed(MeshId) {}
    virtual void onTextureChanged(TextureId) {}
    virtual void onTextureFreed(TextureId) {}
    virtual void onTerrainCreated(TerrainId) {}
    virtual void onTerrainFreed(TerrainId) {}
    /// Called first in cull(); backends bring the target size up to date here.
    virtual void onBeforeCull() {}
    enum class DecodeResult { NoDecoder, Ok, Failed };
    /// Decodes an image file into RGBA8 (backends with an image library); `error` says why it failed.
    virtual DecodeResult decodeImageFile(const std::string& path, ImageData& out, std::string& error);

    template <class Tag, class T>
    using Store = SlotTable<Tag, T>;

    const MeshRecord* meshRecord(MeshId id) const { return m_meshes.get(id); }
    TextureRecord* textureRecord(TextureId id) { return m_textures.get(id); }
    const Store<InstanceTag, InstanceRecord>& instances() const { return m_instances; }
    const Store<BatchTag, BatchRecord>& batches() const { return m_batches; }
    const TerrainRecord* terrainRecord(TerrainId id) const { return m_terrains.get(id); }
    const Store<TerrainTag, TerrainRecord>& terrains() const { return m_terrains; }
    const Store<ParticleTag, ParticleRecord>& particleSystems() const { return m_particles; }
    const Store<TrailTag, TrailRecord>& trailStore() const { return m_trails; }
    /// The views of the last cull in drawing order.
    std::vector<const CameraView*> cameraViews() const;
    RenderStats& mutableStats() { return m_stats; }
    /// Camera position of a culled view.
    static Vec3 viewPosition(const CameraView& v, const RenderServer& s);
    template <class Tag>
    static void warnBadId(const char* what, Handle<Tag> id) { warnBadIndex(what, id.index()); }

private:
    struct ViewState;
    static void warnBadIndex(const char* what, uint32_t index);
    void refreshBounds(InstanceRecord& r) const;
    void refreshBounds(BatchRecord& r) const;
    void emitParticles(ParticleRecord& p, int count);
    /// The instance's visibility may have changed: re-tested at the next cull. Inline: every
    /// moved renderer comes through here each frame.
    void touchInstance(InstanceId id) {
        const uint32_t i = id.index();
        if (i >= m_touchedFlag.size()) growTouchedFlags(i);
        if (m_touchedFlag[i]) return;
        m_touchedFlag[i] = 1;
        m_touched.push_back(i);
    }
    void growTouchedFlags(uint32_t index);
    void touchInstancesOf(MeshId mesh);
    template <class F>
    bool editMaterial(MaterialId id, F&& change);
    struct CullTest;
    void considerInstance(ViewState& v, const CullTest& passes, uint32_t index, const InstanceRecord* r, uint32_t generation);
    void dropSeen(ViewState& v, uint32_t index);
    void cullAllInstances(ViewState& v, const CullTest& passes);
    void cullTouchedInstances(const std::vector<ViewState*>& views, const std::vector<CullTest>& tests);
    void mergeListChanges(ViewState& v);
    void cullBatchesAndTerrain(ViewState& v, const CameraDesc& cam, const Frustum& fr);
    void cullEffects(ViewState& v, const CameraDesc& cam, const Frustum& fr, RenderStats& st);
    void updateVisibleUnion();
    /// Whether the view saw the instance at the last cull.
    static bool sees(const ViewState& v, InstanceId id);

    Store<MeshTag, MeshRecord> m_meshes;
    Store<TextureTag, TextureRecord> m_textures;
    Store<MaterialTag, MaterialRecord> m_materials;
    mutable Store<InstanceTag, InstanceRecord> m_instances;
    mutable Store<BatchTag, BatchRecord> m_batches;
    Store<TerrainTag, TerrainRecord> m_terrains;
    Store<CameraTag, CameraRecord> m_cameras;
    Store<ParticleTag, ParticleRecord> m_particles;
    Store<LineTag, LineDesc> m_lines;
    Store<TrailTag, TrailRecord> m_trails;

    LightDesc m_light;
    FogDesc m_fog;
    MaterialId m_sky;
    std::vector<OverlayCommand> m_overlay;
    std::shared_ptr<const FontMetrics> m_font;

    std::vector<std::unique_ptr<ViewState>> m_views;  // drawing order of the last cull
    std::unordered_map<uint64_t, int> m_groupCounts;  // visible (material, mesh) pairs, all cameras
    std::vector<uint32_t> m_touched;                 // instance slots changed since the last cull
    std::vector<uint8_t> m_touchedFlag;              // per slot: in m_touched
    bool m_batchesChanged = true;
    bool m_terrainsChanged = true;
    std::vector<InstanceId> m_goneListed;    // what the views gone at the last cull had listed, byIndex order
    std::vector<InstanceId> m_listScratch;   // a view's list while ids are taken out of it
    VisibilityChanges m_changes;
    RenderStats m_stats;
    int m_cullTests = 0;
    float m_time = 0;
    float m_renderScale = 1.0f;
    int m_targetWidth = 1280;
    int m_targetHeight = 720;
};

/// The render server with no backend: state, culling, particles and counters only.
std::unique_ptr<RenderServer> createNullRenderServer();

}  // namespace ws
