#include "engine/render/RenderServer.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TextLayout.h"

namespace ws {
namespace {

bool layerVisible(uint32_t mask, int layer) { return (mask >> (uint32_t(layer) & 31u)) & 1u; }

int checkedLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::warning("render: layer " + std::to_string(layer) + " is outside 0..31; using 0");
        return 0;
    }
    return layer;
}

float distanceToBox(Vec3 p, const Bounds& b) {
    Vec3 d{std::max(std::abs(p.x - b.center.x) - b.extents.x, 0.0f), std::max(std::abs(p.y - b.center.y) - b.extents.y, 0.0f),
           std::max(std::abs(p.z - b.center.z) - b.extents.z, 0.0f)};
    return d.length();
}

Bounds boundsOfPoints(const std::vector<Vec3>& pts, float pad) {
    if (pts.empty()) return {};
    Vec3 lo = pts[0], hi = pts[0];
    for (const Vec3& p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vec3{pad, pad, pad}};
}

const std::vector<Particle> kNoParticles;
const std::vector<TrailPoint> kNoTrailPoints;
const std::vector<InstanceId> kNoInstances;

}  // namespace

RenderServer::RenderServer() : m_font(std::make_shared<FixedFontMetrics>()) {}
RenderServer::~RenderServer() = default;

void RenderServer::warnBadId(const char* what, uint32_t id) {
    Log::warning(std::string("render: no ") + what + " with id " + std::to_string(id));
}

// ---------------------------------------------------------------- meshes

MeshId RenderServer::createMesh(MeshData data) {
    if (data.positions.empty() || data.indices.empty()) {
        Log::error("render: createMesh got an empty mesh");
        return {};
    }
    std::string problem;
    if (!data.validate(&problem)) Log::warning("render: mesh repaired: " + problem);
    MeshRecord r;
    r.bounds = data.bounds();
    r.data = std::move(data);
    MeshId id{m_meshes.add(std::move(r))};
    onMeshChanged(id);
    return id;
}

bool RenderServer::updateMesh(MeshId id, MeshData data) {
    MeshRecord* r = m_meshes.get(id.value);
    if (!r) { warnBadId("mesh", id.value); return false; }
    std::string problem;
    if (!data.validate(&problem)) Log::warning("render: mesh repaired: " + problem);
    r->bounds = data.bounds();
    r->data = std::move(data);
    ++r->revision;
    m_instances.each([&](uint32_t, InstanceRecord& i) { if (i.desc.mesh == id) i.boundsDirty = true; });
    m_batches.each([&](uint32_t, BatchRecord& b) { if (b.desc.mesh == id) b.boundsDirty = true; });
    onMeshChanged(id);
    return true;
}

void RenderServer::freeMesh(MeshId id) {
    if (!m_meshes.get(id.value)) return;
    onMeshFreed(id);
    m_meshes.remove(id.value);
}

const MeshData* RenderServer::meshData(MeshId id) const {
    const MeshRecord* r = m_meshes.get(id.value);
    return r ? &r->data : nullptr;
}

Bounds RenderServer::meshBounds(MeshId id) const {
    const MeshRecord* r = m_meshes.get(id.value);
    return r ? r->bounds : Bounds{};
}

// ---------------------------------------------------------------- textures

TextureId RenderServer::createTexture(const ImageData& image, TextureOptions options) {
    if (!image.valid()) {
        Log::error("render: createTexture got invalid pixels (" + std::to_string(image.width) + "x" +
                   std::to_string(image.height) + ", " + std::to_string(image.rgba.size()) + " bytes)");
        return {};
    }
    TextureRecord r;
    r.image = image;
    r.options = options;
    r.width = image.width;
    r.height = image.height;
    TextureId id{m_textures.add(std::move(r))};
    onTextureChanged(id);
    return id;
}

RenderServer::DecodeResult RenderServer::decodeImageFile(const std::string&, ImageData&, std::string&) {
    return DecodeResult::NoDecoder;
}

TextureId RenderServer::loadTexture(const std::string& path, TextureOptions options) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::error("render: texture file not found: " + path);
        return {};
    }
    TextureRecord r;
    r.options = options;
    r.path = path;
    std::string error;
    DecodeResult res = decodeImageFile(path, r.image, error);
    if (res == DecodeResult::Failed) {
        Log::error("render: cannot decode texture " + path + ": " + error);
        return {};
    }
    r.width = r.image.width;
    r.height = r.image.height;
    TextureId id{m_textures.add(std::move(r))};
    onTextureChanged(id);
    return id;
}

bool RenderServer::updateTexture(TextureId id, const ImageData& image) {
    TextureRecord* r = m_textures.get(id.value);
    if (!r) { warnBadId("texture", id.value); return false; }
    if (!image.valid()) {
        Log::error("render: updateTexture got invalid pixels");
        return false;
    }
    r->image = image;
    r->width = image.width;
    r->height = image.height;
    ++r->revision;
    onTextureChanged(id);
    return true;
}

void RenderServer::freeTexture(TextureId id) {
    if (!m_textures.get(id.value)) return;
    onTextureFreed(id);
    m_textures.remove(id.value);
}

Vec2 RenderServer::textureSize(TextureId id) const {
    const TextureRecord* r = m_textures.get(id.value);
    return r ? Vec2{float(r->width), float(r->height)} : Vec2{};
}

// ---------------------------------------------------------------- materials

MaterialId RenderServer::createMaterial(const MaterialDesc& desc) { return MaterialId{m_materials.add(desc)}; }

bool RenderServer::setMaterial(MaterialId id, const MaterialDesc& desc) {
    MaterialDesc* m = m_materials.get(id.value);
    if (!m) { warnBadId("material", id.value); return false; }
    *m = desc;
    return true;
}

void RenderServer::freeMaterial(MaterialId id) { m_materials.remove(id.value); }

const MaterialDesc* RenderServer::material(MaterialId id) const { return m_materials.get(id.value); }

bool RenderServer::setMaterialColor(MaterialId id, Color color) { return setMaterialColor(id, "_Color", color); }
bool RenderServer::setMaterialTexture(MaterialId id, TextureId texture) { return setMaterialTexture(id, "_MainTex", texture); }

bool RenderServer::setMaterialFloat(MaterialId id, const std::string& name, float value) {
    MaterialDesc* m = m_materials.get(id.value);
    if (!m) { warnBadId("material", id.value); return false; }
    m->floats[name] = value;
    return true;
}

bool RenderServer::setMaterialColor(MaterialId id, const std::string& name, Color value) {
    MaterialDesc* m = m_materials.get(id.value);
    if (!m) { warnBadId("material", id.value); return false; }
    if (name == "_Color") m->color = value;
    else m->colors[name] = value;
    return true;
}

bool RenderServer::setMaterialTexture(MaterialId id, const std::string& name, TextureId texture) {
    MaterialDesc* m = m_materials.get(id.value);
    if (!m) { warnBadId("material", id.value); return false; }
    if (name == "_MainTex") m->texture = texture;
    else m->textures[name] = texture;
    return true;
}

// ---------------------------------------------------------------- instances

void RenderServer::refreshBounds(InstanceRecord& r) const {
    if (!r.boundsDirty) return;
    r.worldBounds = transformBounds(meshBounds(r.desc.mesh), r.desc.world);
    r.boundsDirty = false;
}

void RenderServer::refreshBounds(BatchRecord& r) const {
    if (!r.boundsDirty) return;
    Bounds local = meshBounds(r.desc.mesh);
    r.worldBounds.resize(r.desc.worlds.size());
    for (size_t i = 0; i < r.desc.worlds.size(); ++i) r.worldBounds[i] = transformBounds(local, r.desc.worlds[i]);
    r.boundsDirty = false;
}

InstanceId RenderServer::createInstance(const InstanceDesc& desc) {
    InstanceRecord r;
    r.desc = desc;
    r.desc.layer = checkedLayer(desc.layer);
    return InstanceId{m_instances.add(std::move(r))};
}

bool RenderServer::setInstance(InstanceId id, const InstanceDesc& desc) {
    InstanceRecord* r = m_instances.get(id.value);
    if (!r) { warnBadId("instance", id.value); return false; }
    r->desc = desc;
    r->desc.layer = checkedLayer(desc.layer);
    r->boundsDirty = true;
    return true;
}

bool RenderServer::setInstanceTransform(InstanceId id, const Mat4& world) {
    InstanceRecord* r = m_instances.get(id.value);
    if (!r) { warnBadId("instance", id.value); return false; }
    r->desc.world = world;
    r->boundsDirty = true;
    return true;
}

bool RenderServer::setInstanceVisible(InstanceId id, bool visible) {
    InstanceRecord* r = m_instances.get(id.value);
    if (!r) { warnBadId("instance", id.value); return false; }
    r->desc.visible = visible;
    return true;
}

bool RenderServer::setInstanceMaterial(InstanceId id, MaterialId material) {
    InstanceRecord* r = m_instances.get(id.value);
    if (!r) { warnBadId("instance", id.value); return false; }
    r->desc.material = material;
    return true;
}

bool RenderServer::setInstanceMesh(InstanceId id, MeshId mesh) {
    InstanceRecord* r = m_instances.get(id.value);
    if (!r) { warnBadId("instance", id.value); return false; }
    r->desc.mesh = mesh;
    r->boundsDirty = true;
    return true;
}

bool RenderServer::setInstanceLayer(InstanceId id, int layer) {
    InstanceRecord* r = m_instances.get(id.value);
    if (!r) { warnBadId("instance", id.value); return false; }
    r->desc.layer = checkedLayer(layer);
    return true;
}

void RenderServer::freeInstance(InstanceId id) { m_instances.remove(id.value); }

const InstanceDesc* RenderServer::instance(InstanceId id) const {
    const InstanceRecord* r = m_instances.get(id.value);
    return r ? &r->desc : nullptr;
}

Bounds RenderServer::instanceBounds(InstanceId id) const {
    InstanceRecord* r = m_instances.get(id.value);
    if (!r) return {};
    refreshBounds(*r);
    return r->worldBounds;
}

// ---------------------------------------------------------------- batches

BatchId RenderServer::createBatch(const BatchDesc& desc) {
    BatchRecord r;
    r.desc = desc;
    r.desc.layer = checkedLayer(desc.layer);
    return BatchId{m_batches.add(std::move(r))};
}

bool RenderServer::setBatch(BatchId id, const BatchDesc& desc) {
    BatchRecord* r = m_batches.get(id.value);
    if (!r) { warnBadId("batch", id.value); return false; }
    r->desc = desc;
    r->desc.layer = checkedLayer(desc.layer);
    r->boundsDirty = true;
    ++r->revision;
    return true;
}

bool RenderServer::setBatchTransforms(BatchId id, std::vector<Mat4> worlds) {
    BatchRecord* r = m_batches.get(id.value);
    if (!r) { warnBadId("batch", id.value); return false; }
    r->desc.worlds = std::move(worlds);
    r->boundsDirty = true;
    ++r->revision;
    return true;
}

void RenderServer::freeBatch(BatchId id) { m_batches.remove(id.value); }

const BatchDesc* RenderServer::batch(BatchId id) const {
    const BatchRecord* r = m_batches.get(id.value);
    return r ? &r->desc : nullptr;
}

// ---------------------------------------------------------------- terrain

TerrainId RenderServer::createTerrain(TerrainDesc desc) {
    if (desc.width < 2 || desc.length < 2 || desc.heights.size() != size_t(desc.width) * size_t(desc.length) ||
        !(desc.spacing > 0)) {
        Log::error("render: createTerrain needs width, length >= 2, width * length heights and a positive spacing (got " +
                   std::to_string(desc.width) + "x" + std::to_string(desc.length) + ", " +
                   std::to_string(desc.heights.size()) + " heights)");
        return {};
    }
    desc.chunkCells = std::clamp(desc.chunkCells, 2, 1024);
    desc.lodCount = std::clamp(desc.lodCount, 1, 8);
    desc.layer = checkedLayer(desc.layer);
    TerrainChunks chunks = MeshBuilder::terrainChunks(desc.heights.data(), desc.width, desc.length, desc.spacing,
                                                      desc.chunkCells, desc.lodCount, desc.color);
    TerrainRecord r;
    for (TerrainChunkMesh& c : chunks.chunks) {
        TerrainChunk tc;
        tc.bounds = {c.bounds.center + desc.origin, c.bounds.extents};
        for (MeshData& lod : c.lods) {
            uint32_t base = uint32_t(r.mesh.positions.size());
            tc.lodFirstIndex.push_back(uint32_t(r.mesh.indices.size()));
            tc.lodIndexCount.push_back(uint32_t(lod.indices.size()));
            for (Vec3& p : lod.positions) r.mesh.positions.push_back(p + desc.origin);
            r.mesh.normals.insert(r.mesh.normals.end(), lod.normals.begin(), lod.normals.end());
            r.mesh.uvs.insert(r.mesh.uvs.end(), lod.uvs.begin(), lod.uvs.end());
            r.mesh.colors.insert(r.mesh.colors.end(), lod.colors.begin(), lod.colors.end());
            for (uint32_t i : lod.indices) r.mesh.indices.push_back(i + base);
        }
        r.chunks.push_back(std::move(tc));
    }
    desc.heights.clear();
    desc.heights.shrink_to_fit();
    r.desc = std::move(desc);
    TerrainId id{m_terrains.add(std::move(r))};
    onTerrainCreated(id);
    return id;
}

bool RenderServer::setTerrainMaterial(TerrainId id, MaterialId material) {
    TerrainRecord* r = m_terrains.get(id.value);
    if (!r) { warnBadId("terrain", id.value); return false; }
    r->desc.material = material;
    return true;
}

void RenderServer::freeTerrain(TerrainId id) {
    if (!m_terrains.get(id.value)) return;
    onTerrainFreed(id);
    m_terrains.remove(id.value);
}

int RenderServer::terrainChunkCount(TerrainId id) const {
    const TerrainRecord* r = m_terrains.get(id.value);
    return r ? int(r->chunks.size()) : 0;
}

// ---------------------------------------------------------------- environment

void RenderServer::setLight(const LightDesc& light) {
    m_light = light;
    if (m_light.direction.sqrLength() < 1e-8f) {
        Log::warning("render: light direction is zero; pointing it down");
        m_light.direction = Vec3::down();
    }
}

void RenderServer::setFog(const FogDesc& fog) {
    m_fog = fog;
    if (m_fog.density < 0) m_fog.density = 0;
}

void RenderServer::setSky(MaterialId material) { m_sky = material; }

// ---------------------------------------------------------------- cameras

CameraId RenderServer::createCamera(const CameraDesc& desc) { return CameraId{m_cameras.add(desc)}; }

bool RenderServer::setCamera(CameraId id, const CameraDesc& desc) {
    CameraDesc* c = m_cameras.get(id.value);
    if (!c) { warnBadId("camera", id.value); return false; }
    *c = desc;
    return true;
}

void RenderServer::freeCamera(CameraId id) { m_cameras.remove(id.value); }

const CameraDesc* RenderServer::camera(CameraId id) const { return m_cameras.get(id.value); }

std::vector<CameraId> RenderServer::camerasByDepth() const {
    std::vector<CameraId> ids;
    m_cameras.each([&](uint32_t id, const CameraDesc& c) { if (c.enabled) ids.push_back(CameraId{id}); });
    std::stable_sort(ids.begin(), ids.end(), [&](CameraId a, CameraId b) { return camera(a)->depth < camera(b)->depth; });
    return ids;
}

// ---------------------------------------------------------------- particles

ParticleSystemId RenderServer::createParticles(const ParticleDesc& desc) {
    ParticleRecord r;
    r.desc = desc;
    r.desc.layer = checkedLayer(desc.layer);
    r.rng.seed(uint32_t(m_particles.slots.size() * 2654435761u + 17u));
    ParticleSystemId id{m_particles.add(std::move(r))};
    if (desc.playOnCreate) playParticles(id);
    return id;
}

bool RenderServer::setParticles(ParticleSystemId id, const ParticleDesc& desc) {
    ParticleRecord* r = m_particles.get(id.value);
    if (!r) { warnBadId("particle system", id.value); return false; }
    r->desc = desc;
    r->desc.layer = checkedLayer(desc.layer);
    return true;
}

bool RenderServer::setParticlePose(ParticleSystemId id, Vec3 position, Quat rotation) {
    ParticleRecord* r = m_particles.get(id.value);
    if (!r) { warnBadId("particle system", id.value); return false; }
    r->desc.position = position;
    r->desc.rotation = rotation;
    return true;
}

void RenderServer::emitParticles(ParticleRecord& p, int count) {
    const ParticleDesc& d = p.desc;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    float cosMax = std::cos(math::clamp(d.spreadAngle, 0.0f, 180.0f) * math::kDeg2Rad);
    for (int i = 0; i < count && int(p.live.size()) < std::max(d.maxParticles, 0); ++i) {
        float ct = 1.0f - u(p.rng) * (1.0f - cosMax);
        float st = std::sqrt(std::max(0.0f, 1.0f - ct * ct));
        float phi = u(p.rng) * 2.0f * math::kPi;
        Vec3 local{st * std::cos(phi), st * std::sin(phi), ct};
        Particle q;
        q.lifetime = std::max(d.lifetime, 1e-3f);
        if (d.worldSpace) {
            q.position = d.position;
            q.velocity = d.rotation * local * d.speed;
        } else {
            q.velocity = local * d.speed;
        }
        p.live.push_back(q);
    }
}

bool RenderServer::playParticles(ParticleSystemId id) {
    ParticleRecord* r = m_particles.get(id.value);
    if (!r) { warnBadId("particle system", id.value); return false; }
    r->playing = true;
    r->emitting = true;
    r->cycleTime = 0;
    r->emitCarry = 0;
    emitParticles(*r, r->desc.burst);
    return true;
}

bool RenderServer::stopParticles(ParticleSystemId id, bool clear) {
    ParticleRecord* r = m_particles.get(id.value);
    if (!r) { warnBadId("particle system", id.value); return false; }
    r->playing = false;
    r->emitting = false;
    if (clear) r->live.clear();
    return true;
}

bool RenderServer::isPlaying(ParticleSystemId id) const {
    const ParticleRecord* r = m_particles.get(id.value);
    return r && r->playing;
}

int RenderServer::particleCount(ParticleSystemId id) const {
    const ParticleRecord* r = m_particles.get(id.value);
    return r ? int(r->live.size()) : 0;
}

void RenderServer::freeParticles(ParticleSystemId id) { m_particles.remove(id.value); }

const ParticleDesc* RenderServer::particles(ParticleSystemId id) const {
    const ParticleRecord* r = m_particles.get(id.value);
    return r ? &r->desc : nullptr;
}

const std::vector<Particle>& RenderServer::liveParticles(ParticleSystemId id) const {
    const ParticleRecord* r = m_particles.get(id.value);
    return r ? r->live : kNoParticles;
}

// ---------------------------------------------------------------- lines and trails

LineId RenderServer::createLine(const LineDesc& desc) {
    LineDesc d = desc;
    d.layer = checkedLayer(d.layer);
    return LineId{m_lines.add(std::move(d))};
}

bool RenderServer::setLine(LineId id, const LineDesc& desc) {
    LineDesc* l = m_lines.get(id.value);
    if (!l) { warnBadId("line", id.value); return false; }
    *l = desc;
    l->layer = checkedLayer(desc.layer);
    return true;
}

void RenderServer::freeLine(LineId id) { m_lines.remove(id.value); }
const LineDesc* RenderServer::line(LineId id) const { return m_lines.get(id.value); }

TrailId RenderServer::createTrail(const TrailDesc& desc) {
    TrailRecord r;
    r.desc = desc;
    r.desc.layer = checkedLayer(desc.layer);
    return TrailId{m_trails.add(std::move(r))};
}

bool RenderServer::setTrail(TrailId id, const TrailDesc& desc) {
    TrailRecord* r = m_trails.get(id.value);
    if (!r) { warnBadId("trail", id.value); return false; }
    r->desc = desc;
    r->desc.layer = checkedLayer(desc.layer);
    return true;
}

bool RenderServer::setTrailPosition(TrailId id, Vec3 position) {
    TrailRecord* r = m_trails.get(id.value);
    if (!r) { warnBadId("trail", id.value); return false; }
    if (!r->desc.emitting) {
        r->hasHead = false;
        return true;
    }
    // The last point is the moving head; it becomes fixed once it is far enough from the one before.
    if (!r->hasHead || r->points.empty()) {
        r->points.push_back({position, m_time});
        r->points.push_back({position, m_time});
        r->hasHead = true;
        return true;
    }
    r->points.back() = {position, m_time};
    const TrailPoint& fixed = r->points[r->points.size() - 2];
    if (distance(fixed.position, position) >= std::max(r->desc.minVertexDistance, 1e-4f)) r->points.push_back({position, m_time});
    return true;
}

bool RenderServer::clearTrail(TrailId id) {
    TrailRecord* r = m_trails.get(id.value);
    if (!r) { warnBadId("trail", id.value); return false; }
    r->points.clear();
    r->hasHead = false;
    return true;
}

void RenderServer::freeTrail(TrailId id) { m_trails.remove(id.value); }

const TrailDesc* RenderServer::trail(TrailId id) const {
    const TrailRecord* r = m_trails.get(id.value);
    return r ? &r->desc : nullptr;
}

const std::vector<TrailPoint>& RenderServer::trailPoints(TrailId id) const {
    const TrailRecord* r = m_trails.get(id.value);
    return r ? r->points : kNoTrailPoints;
}

// ---------------------------------------------------------------- overlay

void RenderServer::clearOverlay() { m_overlay.clear(); }
void RenderServer::addOverlay(const OverlayCommand& command) { m_overlay.push_back(command); }

void RenderServer::drawQuad(const OverlayQuad& quad, const ScreenRect* clip) {
    OverlayCommand c;
    c.kind = OverlayCommand::Kind::Quad;
    c.quad = quad;
    if (clip) { c.clipped = true; c.clip = *clip; }
    m_overlay.push_back(std::move(c));
}

void RenderServer::drawText(const OverlayText& text, const ScreenRect* clip) {
    OverlayCommand c;
    c.kind = OverlayCommand::Kind::Text;
    c.text = text;
    if (clip) { c.clipped = true; c.clip = *clip; }
    m_overlay.push_back(std::move(c));
}

Vec2 RenderServer::measureText(std::string_view text, float pixelSize, bool richText, float maxWidth) const {
    return TextLayout::measure(*m_font, text, pixelSize, richText, maxWidth);
}

void RenderServer::setFontMetrics(std::shared_ptr<const FontMetrics> font) {
    m_font = font ? std::move(font) : std::make_shared<FixedFontMetrics>();
}

// ---------------------------------------------------------------- frame

void RenderServer::update(float dt) {
    if (!(dt > 0)) return;
    m_time += dt;
    m_particles.each([&](uint32_t, ParticleRecord& p) {
        const ParticleDesc& d = p.desc;
        for (Particle& q : p.live) {
            q.age += dt;
            q.velocity += d.gravity * dt;
            q.position += q.velocity * dt;
        }
        p.live.erase(std::remove_if(p.live.begin(), p.live.end(), [](const Particle& q) { return q.age >= q.lifetime; }),
                     p.live.end());
        if (p.emitting) {
            p.cycleTime += dt;
            float emitTime = dt;
            if (p.cycleTime >= d.duration) {
                if (d.looping) {
                    p.cycleTime = std::fmod(p.cycleTime, std::max(d.duration, 1e-3f));
                } else {
                    emitTime = std::max(0.0f, dt - (p.cycleTime - d.duration));
                    p.emitting = false;
                }
            }
            p.emitCarry += std::max(d.rate, 0.0f) * emitTime;
            int n = int(p.emitCarry);
            p.emitCarry -= float(n);
            emitParticles(p, n);
        }
        if (p.playing && !p.emitting && p.live.empty()) p.playing = false;
    });
    m_trails.each([&](uint32_t, TrailRecord& t) {
        size_t drop = 0;
        // The head stays while it is being moved; fixed points expire after `time` seconds.
        size_t fixedCount = t.hasHead ? (t.points.empty() ? 0 : t.points.size() - 1) : t.points.size();
        while (drop < fixedCount && m_time - t.points[drop].time > t.desc.time) ++drop;
        t.points.erase(t.points.begin(), t.points.begin() + long(drop));
        if (t.hasHead && t.points.size() == 1 && m_time - t.points[0].time > t.desc.time) {
            t.points.clear();
            t.hasHead = false;
        }
    });
}

Vec3 RenderServer::viewPosition(const CameraView& v, const RenderServer& s) {
    const CameraDesc* c = s.camera(v.camera);
    return c ? c->position : Vec3{};
}

void RenderServer::cull() {
    onBeforeCull();
    m_views.clear();
    RenderStats st;
    std::set<std::pair<uint32_t, uint32_t>> groups;  // (material, mesh) pairs, for the draw-call estimate
    for (CameraId cid : camerasByDepth()) {
        const CameraDesc& cam = *camera(cid);
        CameraView v;
        v.camera = cid;
        float w = float(m_targetWidth) * std::max(cam.viewport.z, 0.0f), h = float(m_targetHeight) * std::max(cam.viewport.w, 0.0f);
        if (w < 1 || h < 1) continue;
        v.view = cameraViewMatrix(cam);
        v.projection = cameraProjectionMatrix(cam, w / h);
        Frustum fr = Frustum::fromMatrix(v.projection * v.view);
        const Vec3 eye = cam.position;
        auto passes = [&](int layer, const Bounds& b) {
            if (!layerVisible(cam.cullingMask, layer)) return false;
            float limit = cam.layerCullDistances[size_t(layer)];
            if (limit > 0 && distance(eye, b.center) > limit) return false;
            return fr.intersects(b);
        };
        m_instances.each([&](uint32_t id, InstanceRecord& r) {
            if (!r.desc.visible) return;
            const MeshRecord* mesh = meshRecord(r.desc.mesh);
            if (!mesh) return;
            refreshBounds(r);
            if (!passes(r.desc.layer, r.worldBounds)) return;
            v.instances.push_back(InstanceId{id});
            st.triangles += int64_t(mesh->data.triangleCount());
            groups.insert({r.desc.material.value, r.desc.mesh.value});
        });
        m_batches.each([&](uint32_t id, BatchRecord& r) {
            if (!r.desc.visible) return;
            const MeshRecord* mesh = meshRecord(r.desc.mesh);
            if (!mesh) return;
            refreshBounds(r);
            CameraView::BatchCopies bc{BatchId{id}, {}};
            for (size_t i = 0; i < r.worldBounds.size(); ++i)
                if (passes(r.desc.layer, r.worldBounds[i])) bc.copies.push_back(uint32_t(i));
            if (bc.copies.empty()) return;
            st.triangles += int64_t(mesh->data.triangleCount()) * int64_t(bc.copies.size());
            st.batchCopiesVisible += int(bc.copies.size());
            groups.insert({r.desc.material.value, r.desc.mesh.value});
            v.batches.push_back(std::move(bc));
        });
        m_terrains.each([&](uint32_t id, TerrainRecord& r) {
            if (!layerVisible(cam.cullingMask, r.desc.layer)) return;
            CameraView::TerrainPick pick{TerrainId{id}, {}};
            for (size_t i = 0; i < r.chunks.size(); ++i) {
                const TerrainChunk& c = r.chunks[i];
                if (!fr.intersects(c.bounds)) continue;
                float d = distanceToBox(eye, c.bounds);
                int lod = 0;
                while (lod + 1 < int(c.lodIndexCount.size()) && d > r.desc.lodDistance * float(1 << lod)) ++lod;
                pick.chunks.push_back({uint32_t(i), uint8_t(lod)});
                st.triangles += c.lodIndexCount[size_t(lod)] / 3;
            }
            st.terrainChunksDrawn += int(pick.chunks.size());
            if (!pick.chunks.empty()) {
                st.drawCalls += 1;
                v.terrains.push_back(std::move(pick));
            }
        });
        m_particles.each([&](uint32_t id, ParticleRecord& p) {
            if (!p.desc.visible || p.live.empty()) return;
            std::vector<Vec3> pts;
            for (const Particle& q : p.live)
                pts.push_back(p.desc.worldSpace ? q.position : p.desc.position + p.desc.rotation * q.position);
            float pad = std::max(p.desc.size, p.desc.endSize);
            if (!passes(p.desc.layer, boundsOfPoints(pts, pad))) return;
            v.particles.push_back(ParticleSystemId{id});
            st.particles += int(p.live.size());
            st.triangles += int64_t(p.live.size()) * 2;
        });
        m_lines.each([&](uint32_t id, LineDesc& l) {
            if (!l.visible || l.points.size() < 2) return;
            if (!passes(l.layer, boundsOfPoints(l.points, std::max(l.startWidth, l.endWidth)))) return;
            v.lines.push_back(LineId{id});
        });
        m_trails.each([&](uint32_t id, TrailRecord& t) {
            if (!t.desc.visible || t.points.size() < 2) return;
            std::vector<Vec3> pts;
            for (const TrailPoint& p : t.points) pts.push_back(p.position);
            if (!passes(t.desc.layer, boundsOfPoints(pts, std::max(t.desc.startWidth, t.desc.endWidth)))) return;
            v.trails.push_back(TrailId{id});
        });
        if (cam.clearFlags == ClearFlags::Skybox && material(m_sky)) st.drawCalls += 1;
        if (!v.particles.empty()) st.drawCalls += 1;
        if (!v.lines.empty() || !v.trails.empty()) st.drawCalls += 1;
        st.instancesVisible += int(v.instances.size());
        m_views.push_back(std::move(v));
    }
    st.drawCalls += int(groups.size());
    st.overlayCommands = int(m_overlay.size());
    if (!m_overlay.empty()) st.drawCalls += 1;

    std::vector<InstanceId> now;
    for (const CameraView& v : m_views) {
        std::vector<InstanceId> merged;
        std::set_union(now.begin(), now.end(), v.instances.begin(), v.instances.end(), std::back_inserter(merged));
        now.swap(merged);
    }
    m_changes.becameVisible.clear();
    m_changes.becameInvisible.clear();
    std::set_difference(now.begin(), now.end(), m_visibleUnion.begin(), m_visibleUnion.end(),
                        std::back_inserter(m_changes.becameVisible));
    std::set_difference(m_visibleUnion.begin(), m_visibleUnion.end(), now.begin(), now.end(),
                        std::back_inserter(m_changes.becameInvisible));
    m_visibleUnion.swap(now);
    m_stats = st;
}

void RenderServer::render() { m_stats.overlayCommands = int(m_overlay.size()); }

const CameraView* RenderServer::cameraView(CameraId id) const {
    for (const CameraView& v : m_views)
        if (v.camera == id) return &v;
    return nullptr;
}

const std::vector<InstanceId>& RenderServer::visibleInstances(CameraId camera) const {
    const CameraView* v = cameraView(camera);
    return v ? v->instances : kNoInstances;
}

bool RenderServer::isVisibleTo(InstanceId instance, CameraId camera) const {
    const auto& list = visibleInstances(camera);
    return std::binary_search(list.begin(), list.end(), instance);
}

bool RenderServer::isVisible(InstanceId instance) const {
    return std::binary_search(m_visibleUnion.begin(), m_visibleUnion.end(), instance);
}

void RenderServer::setTargetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::warning("render: target size " + std::to_string(width) + "x" + std::to_string(height) + " ignored");
        return;
    }
    m_targetWidth = width;
    m_targetHeight = height;
}

bool RenderServer::readPixels(ImageData&) { return false; }

bool RenderServer::saveScreenshot(const std::string& path) {
    Log::error("render: cannot save screenshot " + path + ": no renderer (headless)");
    return false;
}

namespace {
class NullRenderServer final : public RenderServer {};
}  // namespace

std::unique_ptr<RenderServer> createNullRenderServer() { return std::make_unique<NullRenderServer>(); }

}  // namespace ws
