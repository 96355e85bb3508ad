/*
 * Holds the records behind the ids of meshes, textures, materials, instances, batches, terrain,
 * cameras and effects, and works out what each enabled camera sees. Setters change a record and
 * leave a mark: a touched instance slot, a batch or terrain flag, or a higher camera revision.
 * cull() reads those marks, retests just what they cover against results kept per camera, then
 * clears them and reports which instances joined or left the combined view. update() must advance
 * particles and trails before a cull can show their new state. Virtual hooks tell a derived server
 * about changed resources; the base itself draws nothing.
 */
#include "engine/render/RenderServer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TextLayout.h"

namespace ws {
namespace {

// The layer is cut to its low five bits because shifting a 32-bit value by 32 or more is
// undefined. Stored layers have already passed through checkedLayer(), so the cut does not change
// them.
bool layerVisible(uint32_t mask, int layer) { return (mask >> (uint32_t(layer) & 31u)) & 1u; }

// Layers go through here before they are stored, because CullTest uses the stored number as an
// index into layerCullDistances without checking it again.
int checkedLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::warning("render: layer " + std::to_string(layer) + " is outside 0..31; using 0");
        return 0;
    }
    return layer;
}

// On each axis this is the gap beyond the half extent, or 0 within it, so a point inside the box
// has distance 0. For a box at the origin with extents 1, the point (4, 5, 0) has gaps 3, 4 and 0
// and so lies 5 away.
float distanceToBox(Vec3 p, const Bounds& b) {
    Vec3 d{std::max(std::abs(p.x - b.center.x) - b.extents.x, 0.0f), std::max(std::abs(p.y - b.center.y) - b.extents.y, 0.0f),
           std::max(std::abs(p.z - b.center.z) - b.extents.z, 0.0f)};
    return d.length();
}

// The pad widens the box on every side because the points are centres of things that have a size.
// Points (0,0,0) and (4,0,0) with pad 1 give centre (2,0,0) and extents (3,1,1). An empty list
// gives a default box without the pad.
Bounds boundsOfPoints(const std::vector<Vec3>& pts, float pad) {
    if (pts.empty()) return {};
    Vec3 lo = pts[0], hi = pts[0];
    for (const Vec3& p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vec3{pad, pad, pad}};
}

// These live as long as the program, so that getters returning a reference have something to refer
// to when the id is unknown.
const std::vector<Particle> kNoParticles;
const std::vector<TrailPoint> kNoTrailPoints;
const std::vector<InstanceId> kNoInstances;

}  // namespace

RenderServer::RenderServer() : m_font(std::make_shared<FixedFontMetrics>()) {}
RenderServer::~RenderServer() = default;

void RenderServer::warnBadIndex(const char* what, uint32_t index) {
    Log::warning(std::string("render: no ") + what + " with id " + std::to_string(index));
}

// ---------------------------------------------------------------- meshes

MeshId RenderServer::createMesh(MeshData data) {
    if (data.positions.empty() || data.indices.empty()) {
        Log::error("render: createMesh got an empty mesh");
        return {};
    }
    std::string problem;
    // Validation comes before the bounds because it may repair the data, and the bounds must
    // describe what is stored. The bounds in turn must be read before the data is moved into the
    // record.
    if (!data.validate(&problem)) Log::warning("render: mesh repaired: " + problem);
    MeshRecord r;
    r.bounds = data.bounds();
    r.data = std::move(data);
    MeshId id = m_meshes.insert(std::move(r));
    onMeshChanged(id);
    return id;
}

bool RenderServer::updateMesh(MeshId id, MeshData data) {
    MeshRecord* r = m_meshes.get(id);
    if (!r) { warnBadId("mesh", id); return false; }
    std::string problem;
    if (!data.validate(&problem)) Log::warning("render: mesh repaired: " + problem);
    r->bounds = data.bounds();
    r->data = std::move(data);
    ++r->revision;
    // The new data may have another box and triangle count, so instances and batches using this
    // mesh have to be measured and tested again at the next cull.
    touchInstancesOf(id);
    onMeshChanged(id);
    return true;
}

// Frees the mesh together with its far mesh, and so on down the chain; an empty or unknown id ends
// the recursion. The far id is copied first because the record is gone after remove(). The hook
// runs while the record can still be read, and the instances are touched after the removal so that
// the next cull finds no mesh and drops them from view.
void RenderServer::freeMesh(MeshId id) {
    const MeshRecord* r = m_meshes.get(id);
    if (!r) return;
    const MeshId far = r->lod.far;
    onMeshFreed(id);
    m_meshes.remove(id);
    touchInstancesOf(id);
    freeMesh(far);
}

// The mesh takes ownership of its far mesh: replacing the level of detail or freeing the mesh
// frees the far one too, so a far mesh should not be shared between meshes. A `below` of 0 removes
// the level of detail. A refused one leaves the earlier setting in place.
bool RenderServer::setMeshLod(MeshId id, const MeshLod& lod) {
    MeshRecord* r = m_meshes.get(id);
    if (!r) { warnBadId("mesh", id); return false; }
    if (lod.below == 0) {
        freeMesh(std::exchange(r->lod, MeshLod{}).far);
        return true;
    }
    // A far mesh with its own level of detail, or the mesh itself, would free in circles.
    const MeshRecord* far = m_meshes.get(lod.far);
    // The tests are written as !(x > 0) so that NaN is refused as well. An empty far id is allowed
    // and means that nothing is drawn once the mesh is small. One test of the sum covers the
    // centre, since a single infinite or NaN coordinate makes the sum non-finite.
    if ((lod.far && (!far || lod.far == id || far->lod.below > 0)) || !(lod.below > 0 && lod.below <= 1) ||
        !(lod.radius > 0) || !std::isfinite(lod.radius) || !std::isfinite(lod.centre.x + lod.centre.y + lod.centre.z)) {
        Log::warning("render: level of detail refused for mesh " + std::to_string(id.index()));
        return false;
    }
    // Passing the same far mesh again must not free it. The record is looked up once more because
    // freeMesh() changes the table that r points into.
    if (r->lod.far != lod.far) freeMesh(r->lod.far);
    r = m_meshes.get(id);
    r->lod = lod;
    return true;
}

const MeshLod* RenderServer::meshLod(MeshId id) const {
    const MeshRecord* r = m_meshes.get(id);
    return r && r->lod.below > 0 ? &r->lod : nullptr;
}

// Picks what to draw for a mesh seen from `eye`: the mesh itself, its far mesh, or an empty id
// when it is small and has no far mesh. Callers must therefore be ready for an empty result. The
// longest matrix column serves as the scale, so the sphere stays large enough under uneven
// scaling.
MeshId RenderServer::meshAt(MeshId mesh, const Mat4& world, Vec3 eye, float focal) const {
    const MeshRecord* r = m_meshes.get(mesh);
    if (!r || !(r->lod.below > 0)) return mesh;
    const MeshLod& lod = r->lod;
    if (lod.far && !m_meshes.get(lod.far)) return mesh;  // freed on its own: the full mesh still draws
    const Vec3 centre = world.transformPoint(lod.centre);
    const float scale = std::max({Vec3{world.at(0, 0), world.at(1, 0), world.at(2, 0)}.length(),
                                  Vec3{world.at(0, 1), world.at(1, 1), world.at(2, 1)}.length(),
                                  Vec3{world.at(0, 2), world.at(1, 2), world.at(2, 2)}.length()});
    // The sphere's diameter over the view's height at its distance.
    const float d = distance(eye, centre);
    // Multiplied out instead of divided, so an eye exactly at the centre (d = 0) gives false and
    // keeps the full mesh. With radius 1, scale 2, focal 1.5 and below 0.1 the test is 3 < 0.1 *
    // d, so the switch happens beyond a distance of 30.
    const bool small = lod.radius * scale * focal < lod.below * d;
    return small ? lod.far : mesh;
}

// Walks all instances and batches, so its cost grows with the scene and not with the number of
// users of the mesh. Marking the boxes dirty is essential: setInstanceTransform() trusts the
// stored mesh box of a record that is not dirty.
void RenderServer::touchInstancesOf(MeshId mesh) {
    m_instances.forEach([&](InstanceId i, InstanceRecord& r) {
        if (r.desc.mesh != mesh) return;
        r.boundsDirty = true;
        touchInstance(i);
    });
    m_batches.forEach([&](BatchId, BatchRecord& b) {
        if (b.desc.mesh == mesh) b.boundsDirty = true;
    });
    m_batchesChanged = true;
}

// Grows to the pool's whole slot count at once, so that further slots within that capacity need no
// new resize. The index + 1 case covers an index the capacity does not reach. Added flags start at
// 0, meaning not touched.
void RenderServer::growTouchedFlags(uint32_t index) {
    m_touchedFlag.resize(m_instances.capacity() > index ? m_instances.capacity() : index + 1, 0);
}

const MeshData* RenderServer::meshData(MeshId id) const {
    const MeshRecord* r = m_meshes.get(id);
    return r ? &r->data : nullptr;
}

Bounds RenderServer::meshBounds(MeshId id) const {
    const MeshRecord* r = m_meshes.get(id);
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
    TextureId id = m_textures.insert(std::move(r));
    onTextureChanged(id);
    return id;
}

// The base server has no decoder and leaves the image as it was. loadTexture() treats this answer
// as success, unlike Failed.
RenderServer::DecodeResult RenderServer::decodeImageFile(const std::string&, ImageData&, std::string&) {
    return DecodeResult::NoDecoder;
}

// With no decoder the texture still gets a valid id and remembers its path, so code that loads
// textures runs the same headless; its size is then that of the untouched image. The error_code
// form of the file test makes an unreachable path count as not found instead of throwing.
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
    TextureId id = m_textures.insert(std::move(r));
    onTextureChanged(id);
    return id;
}

// The id stays the same, so materials that name this texture need no change even if its size
// differs. Invalid pixels are refused before anything is written, which leaves the old image in
// use.
bool RenderServer::updateTexture(TextureId id, const ImageData& image) {
    TextureRecord* r = m_textures.get(id);
    if (!r) { warnBadId("texture", id); return false; }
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
    if (!m_textures.get(id)) return;
    // The hook comes before the removal so that a derived server can still read the record while
    // it frees its own copy.
    onTextureFreed(id);
    m_textures.remove(id);
}

Vec2 RenderServer::textureSize(TextureId id) const {
    const TextureRecord* r = m_textures.get(id);
    return r ? Vec2{float(r->width), float(r->height)} : Vec2{};
}

// ---------------------------------------------------------------- materials

MaterialId RenderServer::createMaterial(const MaterialDesc& desc) { return m_materials.insert({desc, lookKey(desc)}); }

template <class F>
bool RenderServer::editMaterial(MaterialId id, F&& change) {
    // The setters for materials all pass through here. The change is applied to the description
    // first and its look key computed afresh; if the key is the same, the draw groups are too and
    // no instance needs a new test. Otherwise the instances using it are touched, because the
    // group each view recorded for them is out of date.
    MaterialRecord* m = m_materials.get(id);
    if (!m) { warnBadId("material", id); return false; }
    change(m->desc);
    uint64_t look = lookKey(m->desc);
    if (look == m->look) return true;
    m->look = look;
    // Its instances may now draw with others, or apart from them.
    m_instances.forEach([&](InstanceId i, const InstanceRecord& r) {
        if (r.desc.material == id) touchInstance(i);
    });
    m_batchesChanged = true;
    return true;
}

bool RenderServer::setMaterial(MaterialId id, const MaterialDesc& desc) {
    return editMaterial(id, [&](MaterialDesc& m) { m = desc; });
}

void RenderServer::freeMaterial(MaterialId id) { m_materials.remove(id); }

const MaterialDesc* RenderServer::material(MaterialId id) const {
    const MaterialRecord* m = m_materials.get(id);
    return m ? &m->desc : nullptr;
}

// An unknown material gives 0, so instances of one mesh that have no valid material fall into the
// same draw group.
uint64_t RenderServer::materialLook(MaterialId id) const {
    const MaterialRecord* m = m_materials.get(id);
    return m ? m->look : 0;
}

bool RenderServer::setMaterialColor(MaterialId id, Color color) { return setMaterialColor(id, "_Color", color); }
bool RenderServer::setMaterialTexture(MaterialId id, TextureId texture) { return setMaterialTexture(id, "_MainTex", texture); }

bool RenderServer::setMaterialFloat(MaterialId id, const std::string& name, float value) {
    return editMaterial(id, [&](MaterialDesc& m) { m.floats[name] = value; });
}

bool RenderServer::setMaterialColor(MaterialId id, const std::string& name, Color value) {
    return editMaterial(id, [&](MaterialDesc& m) {
        // "_Color" has its own field in the description, so it is kept out of the named colors;
        // otherwise two values could disagree. "_MainTex" is treated the same way for textures.
        if (name == "_Color") m.color = value;
        else m.colors[name] = value;
    });
}

bool RenderServer::setMaterialTexture(MaterialId id, const std::string& name, TextureId texture) {
    return editMaterial(id, [&](MaterialDesc& m) {
        if (name == "_MainTex") m.texture = texture;
        else m.textures[name] = texture;
    });
}

uint64_t RenderServer::drawGroup(MaterialId material, MeshId mesh) const {
    // Materials that look the same (copies made for single renderers) draw together.
    return materialLook(material) * 0x9e3779b97f4a7c15ull ^ mesh.key();
}

// ---------------------------------------------------------------- instances

void RenderServer::refreshBounds(InstanceRecord& r) const {
    // Setters mostly just mark the box dirty, and it is computed when first needed, so several
    // changes in a frame cost one computation. The mesh's own box is kept as well, which lets a
    // later move skip the mesh lookup. A missing mesh gives a default box.
    if (!r.boundsDirty) return;
    r.meshBounds = meshBounds(r.desc.mesh);
    r.worldBounds = transformBounds(r.meshBounds, r.desc.world);
    r.boundsDirty = false;
}

// Builds one box per copy, in the order of desc.worlds, so an index into one is an index into the
// other; the copy lists made by the cull rely on this.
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
    InstanceId id = m_instances.insert(std::move(r));
    touchInstance(id);
    return id;
}

bool RenderServer::setInstance(InstanceId id, const InstanceDesc& desc) {
    InstanceRecord* r = m_instances.get(id);
    if (!r) { warnBadId("instance", id); return false; }
    r->desc = desc;
    r->desc.layer = checkedLayer(desc.layer);
    // The description may name another mesh or matrix, so the box is recomputed at the next need
    // rather than compared with the old values.
    r->boundsDirty = true;
    touchInstance(id);
    return true;
}

bool RenderServer::setInstanceTransform(InstanceId id, const Mat4& world) {
    InstanceRecord* r = m_instances.get(id);
    if (!r) { warnBadId("instance", id); return false; }
    r->desc.world = world;
    // The box now, while the record is in the cache; the cull reads only the box. Every change
    // of the mesh or its data marks the record dirty, so a clean one still has its mesh's box.
    if (r->boundsDirty) r->meshBounds = meshBounds(r->desc.mesh);
    r->worldBounds = transformBounds(r->meshBounds, world);
    r->boundsDirty = false;
    touchInstance(id);
    return true;
}

bool RenderServer::setInstanceVisible(InstanceId id, bool visible) {
    InstanceRecord* r = m_instances.get(id);
    if (!r) { warnBadId("instance", id); return false; }
    r->desc.visible = visible;
    // The box stays valid while the instance is hidden. The cull tests visibility before the box,
    // so a hidden instance leaves each view without further work.
    touchInstance(id);
    return true;
}

bool RenderServer::setInstanceMaterial(InstanceId id, MaterialId material) {
    InstanceRecord* r = m_instances.get(id);
    if (!r) { warnBadId("instance", id); return false; }
    r->desc.material = material;
    // A material has no effect on the box, but it decides the draw group, so the views have to
    // replace the group they counted for this instance.
    touchInstance(id);
    return true;
}

bool RenderServer::setInstanceMesh(InstanceId id, MeshId mesh) {
    InstanceRecord* r = m_instances.get(id);
    if (!r) { warnBadId("instance", id); return false; }
    r->desc.mesh = mesh;
    r->boundsDirty = true;
    touchInstance(id);
    return true;
}

bool RenderServer::setInstanceLayer(InstanceId id, int layer) {
    InstanceRecord* r = m_instances.get(id);
    if (!r) { warnBadId("instance", id); return false; }
    r->desc.layer = checkedLayer(layer);
    touchInstance(id);
    return true;
}

// The slot is touched after the removal. The next cull then finds it empty, or holding an instance
// of another generation, and takes the old id out of the views that listed it.
void RenderServer::freeInstance(InstanceId id) {
    if (m_instances.remove(id)) touchInstance(id);
}

const InstanceDesc* RenderServer::instance(InstanceId id) const {
    const InstanceRecord* r = m_instances.get(id);
    return r ? &r->desc : nullptr;
}

// Although const, this may compute a box that is still dirty, so the answer is current even
// between culls. An unknown id gives a default box.
Bounds RenderServer::instanceBounds(InstanceId id) const {
    InstanceRecord* r = m_instances.get(id);
    if (!r) return {};
    refreshBounds(*r);
    return r->worldBounds;
}

// ---------------------------------------------------------------- batches

BatchId RenderServer::createBatch(const BatchDesc& desc) {
    BatchRecord r;
    r.desc = desc;
    r.desc.layer = checkedLayer(desc.layer);
    // Batches have no list of touched entries as instances do: this one flag makes every view test
    // all batches again at the next cull.
    m_batchesChanged = true;
    return m_batches.insert(std::move(r));
}

bool RenderServer::setBatch(BatchId id, const BatchDesc& desc) {
    BatchRecord* r = m_batches.get(id);
    if (!r) { warnBadId("batch", id); return false; }
    r->desc = desc;
    r->desc.layer = checkedLayer(desc.layer);
    r->boundsDirty = true;
    ++r->revision;
    m_batchesChanged = true;
    return true;
}

// Replaces all copies at once, and their number may change. Copy indices in a view's results refer
// to the list as it was at the cull, so they are stale until the next one.
bool RenderServer::setBatchTransforms(BatchId id, std::vector<Mat4> worlds) {
    BatchRecord* r = m_batches.get(id);
    if (!r) { warnBadId("batch", id); return false; }
    r->desc.worlds = std::move(worlds);
    r->boundsDirty = true;
    ++r->revision;
    m_batchesChanged = true;
    return true;
}

void RenderServer::freeBatch(BatchId id) {
    if (m_batches.remove(id)) m_batchesChanged = true;
}

const BatchDesc* RenderServer::batch(BatchId id) const {
    const BatchRecord* r = m_batches.get(id);
    return r ? &r->desc : nullptr;
}

// ---------------------------------------------------------------- terrain

TerrainId RenderServer::createTerrain(TerrainDesc desc) {
    // The product is taken in size_t because width * length could overflow an int. The spacing
    // test is written so that NaN fails too.
    if (desc.width < 2 || desc.length < 2 || desc.heights.size() != size_t(desc.width) * size_t(desc.length) ||
        !(desc.spacing > 0)) {
        Log::error("render: createTerrain needs width, length >= 2, width * length heights and a positive spacing (got " +
                   std::to_string(desc.width) + "x" + std::to_string(desc.length) + ", " +
                   std::to_string(desc.heights.size()) + " heights)");
        return {};
    }
    // The limits keep later steps in range: with at most 8 levels, the chosen level fits the
    // uint8_t of a pick, and the shift 1 << lod used for its distance stays small.
    desc.chunkCells = std::clamp(desc.chunkCells, 2, 1024);
    desc.lodCount = std::clamp(desc.lodCount, 1, 8);
    desc.layer = checkedLayer(desc.layer);
    TerrainChunks chunks = MeshBuilder::terrainChunks(desc.heights.data(), desc.width, desc.length, desc.spacing,
                                                      desc.chunkCells, desc.lodCount, desc.color);
    TerrainRecord r;
    // Chunks and their levels are packed into one mesh, and each level remembers its own range of
    // indices. Positions and boxes are moved by the origin here, so they are already in world
    // space and the cull needs no matrix for terrain.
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
            // A level's indices count from its own first vertex, so they are shifted by the
            // vertices stored before it: with 25 already in the mesh, index 3 becomes 28.
            for (uint32_t i : lod.indices) r.mesh.indices.push_back(i + base);
        }
        r.chunks.push_back(std::move(tc));
    }
    // The meshes now hold the shape, so the heights are dropped before the description is stored.
    // clear() alone would keep the memory. Anyone reading the stored description later finds no
    // heights in it.
    desc.heights.clear();
    desc.heights.shrink_to_fit();
    r.desc = std::move(desc);
    TerrainId id = m_terrains.insert(std::move(r));
    m_terrainsChanged = true;
    onTerrainCreated(id);
    return id;
}

bool RenderServer::setTerrainMaterial(TerrainId id, MaterialId material) {
    TerrainRecord* r = m_terrains.get(id);
    if (!r) { warnBadId("terrain", id); return false; }
    // No cull mark is needed: which chunks are seen does not depend on the material, and the
    // estimate counts a view's terrain as a single draw call.
    r->desc.material = material;
    return true;
}

void RenderServer::freeTerrain(TerrainId id) {
    if (!m_terrains.get(id)) return;
    onTerrainFreed(id);
    m_terrains.remove(id);
    // Views keep their picks by terrain id from cull to cull; without this flag they would go on
    // listing the freed terrain.
    m_terrainsChanged = true;
}

int RenderServer::terrainChunkCount(TerrainId id) const {
    const TerrainRecord* r = m_terrains.get(id);
    return r ? int(r->chunks.size()) : 0;
}

// ---------------------------------------------------------------- environment

void RenderServer::setLight(const LightDesc& light) {
    m_light = light;
    // The limit applies to the squared length, so a vector shorter than 0.0001 counts as zero: it
    // has no direction worth normalising. Other vectors are stored with the length they came with.
    if (m_light.direction.sqrLength() < 1e-8f) {
        Log::warning("render: light direction is zero; pointing it down");
        m_light.direction = Vec3::down();
    }
}

void RenderServer::setFog(const FogDesc& fog) {
    m_fog = fog;
    if (m_fog.density < 0) m_fog.density = 0;
}

// Any id is accepted. The cull looks the material up each time and counts a sky draw call just
// when it exists.
void RenderServer::setSky(MaterialId material) { m_sky = material; }

// ---------------------------------------------------------------- cameras

CameraId RenderServer::createCamera(const CameraDesc& desc) { return m_cameras.insert(CameraRecord{desc, 1}); }

// Cameras are pushed on every pass, so an equal description must not raise the revision: a new
// revision makes the next cull test every instance, batch and terrain for this camera again.
bool RenderServer::setCamera(CameraId id, const CameraDesc& desc) {
    CameraRecord* c = m_cameras.get(id);
    if (!c) { warnBadId("camera", id); return false; }
    if (c->desc == desc) return true;  // unchanged: its culling results stay
    c->desc = desc;
    ++c->revision;
    return true;
}

// The camera's view stays in m_views until the next cull, which then takes back its counts and
// reports what nobody else sees. Until then cameraView() still finds the old results.
void RenderServer::freeCamera(CameraId id) { m_cameras.remove(id); }

const CameraDesc* RenderServer::camera(CameraId id) const {
    const CameraRecord* c = m_cameras.get(id);
    return c ? &c->desc : nullptr;
}

// Lists enabled cameras, lowest depth first. The sort is stable, so cameras of equal depth keep
// the order of the table and do not swap between frames.
std::vector<CameraId> RenderServer::camerasByDepth() const {
    std::vector<CameraId> ids;
    m_cameras.forEach([&](CameraId id, const CameraRecord& c) { if (c.desc.enabled) ids.push_back(id); });
    std::stable_sort(ids.begin(), ids.end(), [&](CameraId a, CameraId b) { return camera(a)->depth < camera(b)->depth; });
    return ids;
}

// ---------------------------------------------------------------- particles

ParticleSystemId RenderServer::createParticles(const ParticleDesc& desc) {
    ParticleRecord r;
    r.desc = desc;
    r.desc.layer = checkedLayer(desc.layer);
    // The seed comes from the table's capacity and not from a clock, so the same calls in the same
    // order give the same particles on every run of a build.
    r.rng.seed(uint32_t(m_particles.capacity() * 2654435761u + 17u));
    ParticleSystemId id = m_particles.insert(std::move(r));
    if (desc.playOnCreate) playParticles(id);
    return id;
}

// Live particles, the emission cycle and the random state are kept. Those already in flight keep
// the velocity and lifetime they were born with, while new gravity or visibility applies to them
// from the next update or cull.
bool RenderServer::setParticles(ParticleSystemId id, const ParticleDesc& desc) {
    ParticleRecord* r = m_particles.get(id);
    if (!r) { warnBadId("particle system", id); return false; }
    r->desc = desc;
    r->desc.layer = checkedLayer(desc.layer);
    return true;
}

bool RenderServer::setParticlePose(ParticleSystemId id, Vec3 position, Quat rotation) {
    ParticleRecord* r = m_particles.get(id);
    if (!r) { warnBadId("particle system", id); return false; }
    r->desc.position = position;
    r->desc.rotation = rotation;
    return true;
}

// Adds particles until `count` or maxParticles is reached. What does not fit is dropped, not owed:
// update() has already taken the whole count off its carry. A negative maximum counts as 0.
void RenderServer::emitParticles(ParticleRecord& p, int count) {
    const ParticleDesc& d = p.desc;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    float cosMax = std::cos(math::clamp(d.spreadAngle, 0.0f, 180.0f) * math::kDeg2Rad);
    for (int i = 0; i < count && int(p.live.size()) < std::max(d.maxParticles, 0); ++i) {
        // The cosine is drawn evenly between cosMax and 1, which spreads directions evenly over a
        // cap around local +z. The spread is measured from that axis: at 60 degrees cosMax is 0.5,
        // so a draw of 0 goes straight along z and a draw near 1 leaves at almost 60 degrees. 180
        // degrees covers the whole sphere.
        float ct = 1.0f - u(p.rng) * (1.0f - cosMax);
        float st = std::sqrt(std::max(0.0f, 1.0f - ct * ct));
        float phi = u(p.rng) * 2.0f * math::kPi;
        Vec3 local{st * std::cos(phi), st * std::sin(phi), ct};
        Particle q;
        q.lifetime = std::max(d.lifetime, 1e-3f);
        // A world-space particle takes the system's pose once, here, so moving the system later
        // does not drag it along. A local one leaves the pose out, and cullEffects() applies the
        // current position and rotation to it.
        if (d.worldSpace) {
            q.position = d.position;
            q.velocity = d.rotation * local * d.speed;
        } else {
            q.velocity = local * d.speed;
        }
        p.live.push_back(q);
    }
}

// Restarts the cycle and emits the burst again even if the system is already playing. Live
// particles stay and still count towards the maximum, so they can cut the burst short.
bool RenderServer::playParticles(ParticleSystemId id) {
    ParticleRecord* r = m_particles.get(id);
    if (!r) { warnBadId("particle system", id); return false; }
    r->playing = true;
    r->emitting = true;
    r->cycleTime = 0;
    r->emitCarry = 0;
    emitParticles(*r, r->desc.burst);
    return true;
}

// Without `clear`, live particles remain and age out, because update() moves particles of stopped
// systems too. isPlaying() turns false at once, unlike a system that reaches its own end, which
// counts as playing until its last particle dies.
bool RenderServer::stopParticles(ParticleSystemId id, bool clear) {
    ParticleRecord* r = m_particles.get(id);
    if (!r) { warnBadId("particle system", id); return false; }
    r->playing = false;
    r->emitting = false;
    if (clear) r->live.clear();
    return true;
}

bool RenderServer::isPlaying(ParticleSystemId id) const {
    const ParticleRecord* r = m_particles.get(id);
    return r && r->playing;
}

int RenderServer::particleCount(ParticleSystemId id) const {
    const ParticleRecord* r = m_particles.get(id);
    return r ? int(r->live.size()) : 0;
}

void RenderServer::freeParticles(ParticleSystemId id) { m_particles.remove(id); }

const ParticleDesc* RenderServer::particles(ParticleSystemId id) const {
    const ParticleRecord* r = m_particles.get(id);
    return r ? &r->desc : nullptr;
}

// The reference points into the server's own record, so it should be read and let go, not kept
// across calls that change the server.
const std::vector<Particle>& RenderServer::liveParticles(ParticleSystemId id) const {
    const ParticleRecord* r = m_particles.get(id);
    return r ? r->live : kNoParticles;
}

// ---------------------------------------------------------------- lines and trails

LineId RenderServer::createLine(const LineDesc& desc) {
    LineDesc d = desc;
    d.layer = checkedLayer(d.layer);
    return m_lines.insert(std::move(d));
}

// Lines need no cull mark: cullEffects() tests them all on each cull.
bool RenderServer::setLine(LineId id, const LineDesc& desc) {
    LineDesc* l = m_lines.get(id);
    if (!l) { warnBadId("line", id); return false; }
    *l = desc;
    l->layer = checkedLayer(desc.layer);
    return true;
}

void RenderServer::freeLine(LineId id) { m_lines.remove(id); }
const LineDesc* RenderServer::line(LineId id) const { return m_lines.get(id); }

TrailId RenderServer::createTrail(const TrailDesc& desc) {
    TrailRecord r;
    r.desc = desc;
    r.desc.layer = checkedLayer(desc.layer);
    return m_trails.insert(std::move(r));
}

bool RenderServer::setTrail(TrailId id, const TrailDesc& desc) {
    TrailRecord* r = m_trails.get(id);
    if (!r) { warnBadId("trail", id); return false; }
    r->desc = desc;
    r->desc.layer = checkedLayer(desc.layer);
    return true;
}

bool RenderServer::setTrailPosition(TrailId id, Vec3 position) {
    TrailRecord* r = m_trails.get(id);
    if (!r) { warnBadId("trail", id); return false; }
    // The head is let go when emitting stops: the last point becomes a fixed one and expires in
    // update() like the rest.
    if (!r->desc.emitting) {
        r->hasHead = false;
        return true;
    }
    // The last point is the moving head; it becomes fixed once it is far enough from the one before.
    if (!r->hasHead || r->points.empty()) {
        // Two points at the same place: the first is fixed as the start of the trail, the second
        // is the head that later calls move.
        r->points.push_back({position, m_time});
        r->points.push_back({position, m_time});
        r->hasHead = true;
        return true;
    }
    // The head gets a new time with every call, so it does not age while the trail is being fed.
    r->points.back() = {position, m_time};
    const TrailPoint& fixed = r->points[r->points.size() - 2];
    // Pushing a new head leaves the former one behind as a fixed point. With a minimum distance of
    // 0.5, calls at x = 0, 0.3 and 0.6 give points {0, 0}, {0, 0.3} and {0, 0.6, 0.6}. The floor
    // of 0.0001 matters when the minimum is 0: a trail standing still would otherwise gain a point
    // per call.
    if (distance(fixed.position, position) >= std::max(r->desc.minVertexDistance, 1e-4f)) r->points.push_back({position, m_time});
    return true;
}

bool RenderServer::clearTrail(TrailId id) {
    TrailRecord* r = m_trails.get(id);
    if (!r) { warnBadId("trail", id); return false; }
    r->points.clear();
    r->hasHead = false;
    return true;
}

void RenderServer::freeTrail(TrailId id) { m_trails.remove(id); }

const TrailDesc* RenderServer::trail(TrailId id) const {
    const TrailRecord* r = m_trails.get(id);
    return r ? &r->desc : nullptr;
}

const std::vector<TrailPoint>& RenderServer::trailPoints(TrailId id) const {
    const TrailRecord* r = m_trails.get(id);
    return r ? r->points : kNoTrailPoints;
}

// ---------------------------------------------------------------- overlay

void RenderServer::clearOverlay() { m_overlay.clear(); }
// Commands pile up in the order they are added until clearOverlay() is called; cull() and render()
// here just count them.
void RenderServer::addOverlay(const OverlayCommand& command) { m_overlay.push_back(command); }

void RenderServer::drawQuad(const OverlayQuad& quad, const ScreenRect* clip) {
    OverlayCommand c;
    c.kind = OverlayCommand::Kind::Quad;
    c.quad = quad;
    // The clip rectangle is copied, so the caller's need not outlive the call. A null pointer
    // leaves the quad unclipped.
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

// A null font brings the fixed metrics back, so m_font is never empty; measureText() dereferences
// it without a test.
void RenderServer::setFontMetrics(std::shared_ptr<const FontMetrics> font) {
    m_font = font ? std::move(font) : std::make_shared<FixedFontMetrics>();
}

// ---------------------------------------------------------------- frame

void RenderServer::update(float dt) {
    // Written this way so that NaN is turned away along with zero and negative steps. Time then
    // stands still, so neither particles nor trail points age.
    if (!(dt > 0)) return;
    m_time += dt;
    m_particles.forEach([&](auto, ParticleRecord& p) {
        const ParticleDesc& d = p.desc;
        // Velocity is advanced before position, so a step uses the new velocity: from rest with
        // gravity -10 and dt 0.1 the velocity becomes -1 and the position -0.1. This runs before
        // emission, so particles born in this update start with age 0 at their birth place.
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
            // A looping system keeps the remainder and emits for the whole step: with duration 2,
            // a cycle time of 2.1 wraps to 0.1. One that does not loop emits just for the part
            // before its end: going from 1.8 to 2.3 in a step of 0.5 leaves an emitTime of 0.2.
            // The floor on the duration avoids fmod by 0, which gives NaN.
            if (p.cycleTime >= d.duration) {
                if (d.looping) {
                    p.cycleTime = std::fmod(p.cycleTime, std::max(d.duration, 1e-3f));
                } else {
                    emitTime = std::max(0.0f, dt - (p.cycleTime - d.duration));
                    p.emitting = false;
                }
            }
            // The fraction of a particle is carried to the next step, so low rates and short
            // frames still add up. At rate 25 and dt 0.1 the first step makes 2.5, emits 2 and
            // keeps 0.5; the next reaches 3 and emits 3.
            p.emitCarry += std::max(d.rate, 0.0f) * emitTime;
            int n = int(p.emitCarry);
            p.emitCarry -= float(n);
            emitParticles(p, n);
        }
        if (p.playing && !p.emitting && p.live.empty()) p.playing = false;
    });
    m_trails.forEach([&](auto, TrailRecord& t) {
        // Points are stored oldest first, so counting from the front and stopping at the first
        // young one finds all that expired.
        size_t drop = 0;
        // The head stays while it is being moved; fixed points expire after `time` seconds.
        size_t fixedCount = t.hasHead ? (t.points.empty() ? 0 : t.points.size() - 1) : t.points.size();
        while (drop < fixedCount && m_time - t.points[drop].time > t.desc.time) ++drop;
        t.points.erase(t.points.begin(), t.points.begin() + long(drop));
        // A head left alone and not moved for `time` seconds goes too. hasHead must be cleared
        // with it, so that the next position starts a new trail of two points.
        if (t.hasHead && t.points.size() == 1 && m_time - t.points[0].time > t.desc.time) {
            t.points.clear();
            t.hasHead = false;
        }
    });
}

// Reads the camera as it is now, not as it was at the cull; a freed camera gives a default
// position.
Vec3 RenderServer::viewPosition(const CameraView& v, const RenderServer& s) {
    const CameraDesc* c = s.camera(v.camera);
    return c ? c->position : Vec3{};
}

// A camera's culling results, kept from one cull to the next while the camera stays the same.
struct RenderServer::ViewState {
    CameraView view;
    // The camera revision these results were made for. It starts at 0 while cameras start at 1,
    // and cull() compares the two to decide whether everything must be tested again.
    uint32_t revision = 0;
    int width = 0, height = 0;
    struct Seen {
        bool in = false;
        // Tells the instance now in the slot from an earlier one that used the same slot.
        uint32_t generation = 0;
        uint64_t group = 0;     // what it added to the draw-call estimate
        int64_t triangles = 0;  // and to the triangle count
    };
    std::vector<Seen> seen;  // per instance slot
    // Set whenever something is added to `entered` or `left`, so while it is false both are empty
    // and view.instances agrees with `seen`.
    bool listDirty = true;
    // Ids that came into view and went out of it at this cull, for updating the list in place
    // (sorted by then); kept until the next cull, for the union's changes.
    std::vector<InstanceId> entered, left;
    // A running sum adjusted as instances come, go or change, so the statistics need no walk over
    // the visible list.
    int64_t instanceTriangles = 0;
    // While true, the batch or terrain part of the view is reused as it stands. cull() clears
    // these when the camera, the target size, or any batch or terrain changed.
    bool batchesValid = false, terrainsValid = false;
    int64_t batchTriangles = 0, terrainTriangles = 0;
    int batchCopies = 0, terrainChunks = 0;
};

// Whether a camera sees a box on a layer.
struct RenderServer::CullTest {
    // Both are references. cull() therefore makes its tests only after its list of frusta has
    // stopped growing, since a reallocation would leave `fr` pointing at freed memory.
    const CameraDesc& cam;
    const Frustum& fr;
    bool operator()(int layer, const Bounds& b) const {
        if (!layerVisible(cam.cullingMask, layer)) return false;
        // A limit of 0 or less means no limit. The distance runs to the box's centre, not its
        // nearest side: with a limit of 50, a box centred 52 away is out even if it reaches to 47.
        // These cheaper tests come before the frustum.
        float limit = cam.layerCullDistances[size_t(layer)];
        if (limit > 0 && distance(cam.position, b.center) > limit) return false;
        return fr.intersects(b);
    }
};

// One view's answer for one instance, against what the view saw of it last time: only answers that
// changed touch the counts and the list.
void RenderServer::considerInstance(ViewState& v, const CullTest& passes, uint32_t index, const InstanceRecord* r, uint32_t generation) {
    ++m_cullTests;
    // Plain values, not a Seen on the stack: the compiler compares a struct's first fields
    // as one word, and reading that back over two smaller writes stalls store forwarding.
    bool in = false;
    uint32_t gen = 0;
    uint64_t group = 0;
    int64_t triangles = 0;
    // The view test before the mesh and material lookups: most instances a camera tests stay
    // out of its view (or off its layers), and those need nothing else.
    if (r && r->desc.visible) {
        refreshBounds(const_cast<InstanceRecord&>(*r));
        if (passes(r->desc.layer, r->worldBounds))
            if (const MeshRecord* mesh = meshRecord(r->desc.mesh)) {
                in = true;
                gen = generation;
                group = drawGroup(r->desc.material, r->desc.mesh);
                triangles = int64_t(mesh->data.triangleCount());
            }
    }
    ViewState::Seen& s = v.seen[index];
    if (!in && !s.in) return;  // out before and still out (an entry out of view is all zero)
    // The single & evaluates all four comparisons without branching; they are plain values, so
    // nothing depends on stopping early.
    const bool same = (s.in == in) & (s.generation == gen) & (s.group == group) & (s.triangles == triangles);
    if (same) return;
    // Only a change of who is listed goes into the lists; a new mesh or material changes just the
    // counts below. A reused slot does both: if generation 2 of slot 5 was in view and generation
    // 3 is now, (5, 2) goes to `left` and (5, 3) to `entered`.
    if (s.in != in || s.generation != gen) {
        v.listDirty = true;
        if (s.in) v.left.emplace_back(index, s.generation);
        if (in) v.entered.emplace_back(index, gen);
    }
    // The old entry is taken back with the group and triangles stored in it, never with the
    // instance's present ones, which may have changed since. That keeps the shared counts
    // balanced.
    dropSeen(v, index);
    if (!in) return;
    s = {true, gen, group, triangles};
    ++m_groupCounts[s.group];
    v.instanceTriangles += s.triangles;
}

// Removes one entry's share from the group counts and triangles. A group is erased when its count
// reaches 0 because the draw-call estimate is the number of groups in the map. Listing the id in
// `left` is up to the caller.
void RenderServer::dropSeen(ViewState& v, uint32_t index) {
    ViewState::Seen& s = v.seen[index];
    if (!s.in) return;
    if (auto it = m_groupCounts.find(s.group); it != m_groupCounts.end() && --it->second == 0) m_groupCounts.erase(it);
    v.instanceTriangles -= s.triangles;
    s = {};
}

void RenderServer::cullAllInstances(ViewState& v, const CullTest& passes) {
    // Everything is tested again, each against what this view saw of it last time: most
    // answers stay.
    v.seen.resize(m_instances.capacity());
    for (uint32_t i = 0; i < v.seen.size(); ++i) {
        // Walks slots rather than live instances, so that a slot emptied since the last cull is
        // noticed and its old id reported as gone.
        const InstanceId id = m_instances.handleAt(i);
        if (const InstanceRecord* r = m_instances.get(id)) {
            considerInstance(v, passes, i, r, id.generation());
        } else if (ViewState::Seen& s = v.seen[i]; s.in) {
            v.listDirty = true;
            v.left.emplace_back(i, s.generation);
            dropSeen(v, i);
        }
    }
}

// Handles views whose camera did not change: for them an answer can differ only where an instance
// was touched, so the cost follows the number of changes and not the size of the scene.
void RenderServer::cullTouchedInstances(const std::vector<ViewState*>& views, const std::vector<CullTest>& tests) {
    if (views.empty()) return;
    for (ViewState* v : views) v->seen.resize(m_instances.capacity());
    // One walk for every view that kept its camera, so each record is read once however many
    // cameras look. The records were written early in the frame and have left the cache since:
    // ask for those a few ahead, with what the first view saw of them.
    const size_t slots = m_instances.capacity();
    for (size_t k = 0; k < m_touched.size(); ++k) {
        // This is a hint to the processor and changes no result. It asks for the record's start,
        // the 64 bytes after and its last byte, so a record spread over several cache lines
        // arrives whole. The slot is checked before its address is taken.
        if (k + 8 < m_touched.size())
            if (const uint32_t ahead = m_touched[k + 8]; ahead < slots) {
                const char* rec = static_cast<const char*>(m_instances.slotAddress(ahead));
                __builtin_prefetch(rec);
                __builtin_prefetch(rec + 64);
                __builtin_prefetch(rec + sizeof(InstanceRecord) - 1);
                __builtin_prefetch(&views[0]->seen[ahead]);
            }
        const uint32_t index = m_touched[k];
        if (index >= slots) continue;
        const InstanceId id = m_instances.handleAt(index);
        const InstanceRecord* r = m_instances.get(id);
        for (size_t i = 0; i < views.size(); ++i) considerInstance(*views[i], tests[i], index, r, id.generation());
    }
}

void RenderServer::mergeListChanges(ViewState& v) {
    if (!v.listDirty) return;
    v.listDirty = false;
    // Those that came and went are merged into the list rather than reading every slot's entry
    // again. An id that came in was not listed (its slot's old id, if any, went out).
    std::sort(v.left.begin(), v.left.end(), ByIndex{});
    std::sort(v.entered.begin(), v.entered.end(), ByIndex{});
    m_listScratch.clear();
    std::set_difference(v.view.instances.begin(), v.view.instances.end(), v.left.begin(), v.left.end(),
                        std::back_inserter(m_listScratch), ByIndex{});
    v.view.instances.clear();
    std::merge(m_listScratch.begin(), m_listScratch.end(), v.entered.begin(), v.entered.end(),
               std::back_inserter(v.view.instances), ByIndex{});
}

void RenderServer::cullBatchesAndTerrain(ViewState& v, const CameraDesc& cam, const Frustum& fr) {
    CullTest passes{cam, fr};
    if (!v.batchesValid) {
        v.batchesValid = true;
        v.view.batches.clear();
        v.batchTriangles = 0;
        v.batchCopies = 0;
        m_batches.forEach([&](BatchId id, BatchRecord& r) {
            if (!r.desc.visible) return;
            const MeshRecord* mesh = meshRecord(r.desc.mesh);
            if (!mesh) return;
            refreshBounds(r);
            CameraView::BatchCopies bc{id, {}};
            // Each copy is tested on its own, and its index in desc.worlds is recorded. A batch
            // with no copy in view is not listed at all.
            for (size_t i = 0; i < r.worldBounds.size(); ++i)
                if (passes(r.desc.layer, r.worldBounds[i])) bc.copies.push_back(uint32_t(i));
            if (bc.copies.empty()) return;
            v.batchTriangles += int64_t(mesh->data.triangleCount()) * int64_t(bc.copies.size());
            v.batchCopies += int(bc.copies.size());
            v.view.batches.push_back(std::move(bc));
        });
    }
    if (!v.terrainsValid) {
        v.terrainsValid = true;
        v.view.terrains.clear();
        v.terrainTriangles = 0;
        v.terrainChunks = 0;
        m_terrains.forEach([&](TerrainId id, const TerrainRecord& r) {
            // Terrain follows the camera's layer mask, but the layer cull distances are not
            // applied to it.
            if (!layerVisible(cam.cullingMask, r.desc.layer)) return;
            CameraView::TerrainPick pick{id, {}};
            for (size_t i = 0; i < r.chunks.size(); ++i) {
                const TerrainChunk& c = r.chunks[i];
                if (!fr.intersects(c.bounds)) continue;
                float d = distanceToBox(cam.position, c.bounds);
                // Each further level starts at twice the distance of the one before. With
                // lodDistance 100 and enough levels, d = 250 passes 100 and 200 but not 400, so
                // level 2 is chosen. Inside the chunk's box d is 0, which gives level 0.
                int lod = 0;
                while (lod + 1 < int(c.lodIndexCount.size()) && d > r.desc.lodDistance * float(1 << lod)) ++lod;
                pick.chunks.push_back({uint32_t(i), uint8_t(lod)});
                v.terrainTriangles += c.lodIndexCount[size_t(lod)] / 3;
            }
            v.terrainChunks += int(pick.chunks.size());
            if (!pick.chunks.empty()) v.view.terrains.push_back(std::move(pick));
        });
    }
}

void RenderServer::cullEffects(ViewState& v, const CameraDesc& cam, const Frustum& fr, RenderStats& st) {
    CullTest passes{cam, fr};
    // These lists are rebuilt on every cull and not cached, because particles and trails change
    // with time even when nobody calls a setter.
    v.view.particles.clear();
    v.view.lines.clear();
    v.view.trails.clear();
    std::vector<Vec3> pts;
    m_particles.forEach([&](ParticleSystemId id, const ParticleRecord& p) {
        if (!p.desc.visible || p.live.empty()) return;
        pts.clear();
        // Local particles are brought into world space with the system's present pose, matching
        // how emitParticles() left the pose out of them.
        for (const Particle& q : p.live) pts.push_back(p.desc.worldSpace ? q.position : p.desc.position + p.desc.rotation * q.position);
        if (!passes(p.desc.layer, boundsOfPoints(pts, std::max(p.desc.size, p.desc.endSize)))) return;
        v.view.particles.push_back(id);
        st.particles += int(p.live.size());
        // Each particle counts as two triangles, that is one quad.
        st.triangles += int64_t(p.live.size()) * 2;
    });
    m_lines.forEach([&](LineId id, const LineDesc& l) {
        // A single point has no length to draw; the same holds for trails below.
        if (!l.visible || l.points.size() < 2) return;
        if (!passes(l.layer, boundsOfPoints(l.points, std::max(l.startWidth, l.endWidth)))) return;
        v.view.lines.push_back(id);
    });
    m_trails.forEach([&](TrailId id, const TrailRecord& t) {
        if (!t.desc.visible || t.points.size() < 2) return;
        pts.clear();
        for (const TrailPoint& p : t.points) pts.push_back(p.position);
        if (!passes(t.desc.layer, boundsOfPoints(pts, std::max(t.desc.startWidth, t.desc.endWidth)))) return;
        v.view.trails.push_back(id);
    });
}

void RenderServer::cull() {
    // Runs before any mark is read, so changes a derived server makes in this hook are covered by
    // this same cull.
    onBeforeCull();
    m_cullTests = 0;
    RenderStats st;
    std::vector<std::unique_ptr<ViewState>> views;
    std::vector<Frustum> frusta;
    std::vector<uint8_t> fullCull;
    for (CameraId cid : camerasByDepth()) {
        const CameraRecord& rec = *m_cameras.get(cid);
        const CameraDesc& cam = rec.desc;
        // The viewport's z and w are shares of the target's width and height: 0.5 of 1920 gives
        // 960 pixels. A camera with less than one pixel gets no view, and any it had is treated
        // below like that of a removed camera.
        float w = float(m_targetWidth) * std::max(cam.viewport.z, 0.0f), h = float(m_targetHeight) * std::max(cam.viewport.w, 0.0f);
        if (w < 1 || h < 1) continue;
        std::unique_ptr<ViewState> v;
        // Views still wanted are moved out of m_views, so what remains there afterwards belongs to
        // cameras that are gone.
        for (auto& old : m_views)
            if (old && old->view.camera == cid) v = std::move(old);
        // A camera that moved or changed, or a new target size, tests everything again.
        bool full = !v || v->revision != rec.revision || v->width != m_targetWidth || v->height != m_targetHeight;
        if (!v) {
            v = std::make_unique<ViewState>();
            v->view.camera = cid;
        }
        if (full) {
            v->revision = rec.revision;
            v->width = m_targetWidth;
            v->height = m_targetHeight;
            v->view.view = cameraViewMatrix(cam);
            v->view.projection = cameraProjectionMatrix(cam, w / h);
        }
        // The previous cull's arrivals and departures must go even when nothing changed, or
        // updateVisibleUnion() would report them twice.
        v->entered.clear();
        v->left.clear();
        if (full || m_batchesChanged) v->batchesValid = false;
        if (full || m_terrainsChanged) v->terrainsValid = false;
        frusta.push_back(Frustum::fromMatrix(v->view.projection * v->view.view));
        fullCull.push_back(full);
        views.push_back(std::move(v));
    }
    // Instances first, every view at once: those whose camera stayed share one walk of what changed.
    std::vector<CullTest> tests;
    std::vector<ViewState*> kept;
    std::vector<CullTest> keptTests;
    for (size_t i = 0; i < views.size(); ++i) {
        tests.push_back({m_cameras.get(views[i]->view.camera)->desc, frusta[i]});
        if (fullCull[i]) {
            cullAllInstances(*views[i], tests.back());
        } else {
            kept.push_back(views[i].get());
            keptTests.push_back(tests.back());
        }
    }
    // The views that stayed share this one walk. It must come before the loop below, which merges
    // the arrivals and departures into each view's list and adds up the counts.
    cullTouchedInstances(kept, keptTests);
    for (size_t i = 0; i < views.size(); ++i) {
        ViewState* v = views[i].get();
        const CameraDesc& cam = tests[i].cam;
        mergeListChanges(*v);
        cullBatchesAndTerrain(*v, cam, frusta[i]);
        cullEffects(*v, cam, frusta[i], st);
        // The totals are per view: an instance seen by two cameras adds its triangles and its
        // visible count twice.
        st.triangles += v->instanceTriangles + v->batchTriangles + v->terrainTriangles;
        st.batchCopiesVisible += v->batchCopies;
        st.terrainChunksDrawn += v->terrainChunks;
        st.instancesVisible += int(v->view.instances.size());
        if (!v->view.terrains.empty()) st.drawCalls += 1;
        if (cam.clearFlags == ClearFlags::Skybox && material(m_sky)) st.drawCalls += 1;
        if (!v->view.particles.empty()) st.drawCalls += 1;
        if (!v->view.lines.empty() || !v->view.trails.empty()) st.drawCalls += 1;
    }
    // Cameras gone, switched off or without pixels take back what they counted, and what they
    // listed may have left the union.
    m_goneListed.clear();
    for (auto& old : m_views) {
        if (!old) continue;
        // The view is about to be destroyed, so only the counts shared between views need to be
        // given back.
        for (ViewState::Seen& s : old->seen)
            if (s.in)
                if (auto it = m_groupCounts.find(s.group); it != m_groupCounts.end() && --it->second == 0) m_groupCounts.erase(it);
        m_goneListed.insert(m_goneListed.end(), old->view.instances.begin(), old->view.instances.end());
    }
    // Several views' lists were joined end to end, so they are sorted again for the binary search
    // in seenBefore().
    std::sort(m_goneListed.begin(), m_goneListed.end(), ByIndex{});
    m_views = std::move(views);
    // Clears just the flags that were set, using the touched list, so this has to happen before
    // that list is emptied.
    for (uint32_t i : m_touched)
        if (i < m_touchedFlag.size()) m_touchedFlag[i] = 0;
    m_touched.clear();
    m_batchesChanged = false;
    m_terrainsChanged = false;

    // Draw-call estimate: one per draw group seen by any camera.
    std::vector<uint64_t> batchGroups;
    // Batches add only groups that no visible instance has already counted, each once: instances
    // in groups A and B with batches in B, C and C make three draw calls.
    for (const auto& v : m_views)
        for (const CameraView::BatchCopies& bc : v->view.batches)
            if (const BatchRecord* r = m_batches.get(bc.batch))
                if (uint64_t k = drawGroup(r->desc.material, r->desc.mesh); !m_groupCounts.count(k)) batchGroups.push_back(k);
    std::sort(batchGroups.begin(), batchGroups.end());
    st.drawCalls += int(m_groupCounts.size()) + int(std::unique(batchGroups.begin(), batchGroups.end()) - batchGroups.begin());
    st.overlayCommands = int(m_overlay.size());
    if (!m_overlay.empty()) st.drawCalls += 1;
    m_stats = st;
    // Comes last because it compares the new views with the list of what the removed ones saw.
    updateVisibleUnion();
}

namespace {

bool listed(const std::vector<InstanceId>& list, InstanceId id) { return std::binary_search(list.begin(), list.end(), id, ByIndex{}); }

// Two cameras can report the same instance, and the caller should hear of it once.
void sortUnique(std::vector<InstanceId>& ids) {
    std::sort(ids.begin(), ids.end(), ByIndex{});
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

}  // namespace

// Answers from the slot's entry without searching a list. An instance created since the last cull
// may lie beyond `seen`, and a new one in a reused slot is told apart by its generation.
bool RenderServer::sees(const ViewState& v, InstanceId id) {
    const uint32_t i = id.index();
    return i < v.seen.size() && v.seen[i].in && v.seen[i].generation == id.generation();
}

void RenderServer::updateVisibleUnion() {
    // Only what came into or left some view can have joined or left the union: no list is read
    // whole. Each view's slot entries say what it sees now; with what came and went they say
    // what it saw before.
    m_changes.becameVisible.clear();
    m_changes.becameInvisible.clear();
    const auto seenNow = [&](InstanceId id) {
        for (const auto& v : m_views)
            if (sees(*v, id)) return true;
        return false;
    };
    const auto seenBefore = [&](InstanceId id) {
        if (listed(m_goneListed, id)) return true;
        for (const auto& v : m_views)
            if ((sees(*v, id) && !listed(v->entered, id)) || listed(v->left, id)) return true;
        return false;
    };
    // What one camera lost and another gained in the same cull is reported in neither list: at the
    // second camera seenBefore() finds it in the first one's `left`, and at the first seenNow()
    // finds it in the second.
    for (const auto& v : m_views) {
        for (InstanceId id : v->entered)
            if (!seenBefore(id)) m_changes.becameVisible.push_back(id);
        for (InstanceId id : v->left)
            if (!seenNow(id)) m_changes.becameInvisible.push_back(id);
    }
    // Covers cameras that were removed or switched off: what nobody else sees now becomes
    // invisible.
    for (InstanceId id : m_goneListed)
        if (!seenNow(id)) m_changes.becameInvisible.push_back(id);
    sortUnique(m_changes.becameVisible);
    sortUnique(m_changes.becameInvisible);
}

// The pointers lead into m_views and hold until the next cull, which replaces or changes the
// views. Their order is that of camera depth.
std::vector<const CameraView*> RenderServer::cameraViews() const {
    std::vector<const CameraView*> out;
    for (const auto& v : m_views) out.push_back(&v->view);
    return out;
}

// The overlay may be filled after the cull took its statistics, so its count is taken again here.
void RenderServer::render() { m_stats.overlayCommands = int(m_overlay.size()); }

const CameraView* RenderServer::cameraView(CameraId id) const {
    for (const auto& v : m_views)
        if (v->view.camera == id) return &v->view;
    return nullptr;
}

const std::vector<InstanceId>& RenderServer::visibleInstances(CameraId camera) const {
    const CameraView* v = cameraView(camera);
    return v ? v->instances : kNoInstances;
}

bool RenderServer::isVisibleTo(InstanceId instance, CameraId camera) const {
    const auto& list = visibleInstances(camera);
    return std::binary_search(list.begin(), list.end(), instance, ByIndex{});
}

// True if any camera saw the instance at the last cull; changes made since then do not show yet.
bool RenderServer::isVisible(InstanceId instance) const {
    for (const auto& v : m_views)
        if (sees(*v, instance)) return true;
    return false;
}

void RenderServer::setRenderScale(float scale) {
    // std::clamp would pass NaN through, since comparisons with it are false, so it is turned away
    // first.
    if (std::isnan(scale)) return;
    m_renderScale = std::clamp(scale, 0.25f, 1.0f);
}

// A refused size leaves the old one in place, so the target never drops below one pixel. An
// accepted new size makes the next cull test everything again, because the projection depends on
// it.
void RenderServer::setTargetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::warning("render: target size " + std::to_string(width) + "x" + std::to_string(height) + " ignored");
        return;
    }
    m_targetWidth = width;
    m_targetHeight = height;
}

// There are no pixels to read without a renderer, so the image is left untouched and the caller is
// told by the result.
bool RenderServer::readPixels(ImageData&) { return false; }

bool RenderServer::saveScreenshot(const std::string& path) {
    Log::error("render: cannot save screenshot " + path + ": no renderer (headless)");
    return false;
}

namespace {
// Adds nothing to the base: records, culling and statistics work as usual, and only drawing and
// reading pixels are absent.
class NullRenderServer final : public RenderServer {};
}  // namespace

std::unique_ptr<RenderServer> createNullRenderServer() { return std::make_unique<NullRenderServer>(); }

}  // namespace ws
