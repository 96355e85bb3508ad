/*
 * Bakes a triangle mesh and its obstacle volumes into a grid of Detour tiles. The settings are
 * sanitized once at construction, so hashing and building see the same values. The build derives a
 * Recast configuration in cells, sorts the triangles into per-tile buckets, and lets a pool of
 * threads turn each bucket into a tile independently. Results and error lines go into per-tile
 * slots that are read after the threads have joined. Inputs are expected to have passed the check
 * first, because the build indexes vertices without testing them again.
 */
#include "engine/backends/RecastNavBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace ws {
namespace {

// Mixed into inputHash(), so changing this number changes the hash of every input.
constexpr uint32_t kInputFormat = 1;
constexpr int kMaxVertsPerPoly = 6;
// Set on walkable polygons in buildTile(); a query filter must include this bit to cross them.
constexpr unsigned short kWalkFlag = 1;

// Collects Recast's error lines; the build runs on worker threads, so logging waits for the join.
class BuildContext final : public rcContext {
public:
    // Passing true turns logging on, without which doLog() would not be reached.
    BuildContext() : rcContext(true) {}
    std::vector<std::string> errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) errors.emplace_back(msg, size_t(std::max(len, 0)));
    }
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Smallest r with 2^r >= v: 1 gives 0, 5 gives 3, 4096 gives 12 and 4097 gives 13.
int bitsFor(unsigned v) {
    int r = 0;
    while ((1u << r) < v) ++r;
    return r;
}


// ---------------------------------------------------------------------------------------------
// Recast build of one tile

struct BuildJob {
    // The job is shared by all workers and only read by them. Its pointers borrow from the inputs
    // and from locals of build(), which must stay alive until the threads have joined.
    const float* verts = nullptr;
    int nverts = 0;
    const std::vector<int>* tris = nullptr;       // all triangles
    const std::vector<uint8_t>* walkable = nullptr;
    const std::vector<NavVolume>* volumes = nullptr;
    rcConfig base{};
    float bmin[3]{}, bmax[3]{};                    // whole mesh
    float tileWidth = 0;
    int tilesX = 0;
};

// Runs the Recast pipeline for one tile and serializes the result for Detour. True with `out.data`
// still empty means that the tile holds nothing walkable, which is not an error; false means that
// a step failed.
bool buildTile(const BuildJob& job, int tx, int tz, const std::vector<int>& tileTris, NavBlobTile& out,
               BuildContext& ctx) {
    rcConfig cfg = job.base;
    const float border = float(cfg.borderSize) * cfg.cs;
    // The tile is built with a margin on all four sides so that erosion and regions near its edge
    // see the neighbouring geometry. With cell size 0.3 and a border of 5 cells the margin is 1.5
    // units, and a 213-cell tile is rasterized as 223 cells.
    cfg.bmin[0] = job.bmin[0] + float(tx) * job.tileWidth - border;
    cfg.bmin[1] = job.bmin[1];
    cfg.bmin[2] = job.bmin[2] + float(tz) * job.tileWidth - border;
    cfg.bmax[0] = job.bmin[0] + float(tx + 1) * job.tileWidth + border;
    // Tiles split the mesh only in x and z, so each one covers the full height.
    cfg.bmax[1] = job.bmax[1];
    cfg.bmax[2] = job.bmin[2] + float(tz + 1) * job.tileWidth + border;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    const int nt = int(tileTris.size());
    std::vector<int> tris(size_t(nt) * 3);
    for (int i = 0; i < nt; ++i)
        for (int k = 0; k < 3; ++k) tris[size_t(i) * 3 + size_t(k)] = (*job.tris)[size_t(tileTris[size_t(i)]) * 3 + size_t(k)];
    // Everything starts as unwalkable and the slope test raises the triangles that are flat
    // enough. The caller's flags are applied afterwards and can only take walkability away, so a
    // flagged but steep triangle stays blocked. Blocked triangles are still rasterized and act as
    // obstacles.
    std::vector<unsigned char> areas(size_t(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, job.verts, job.nverts, tris.data(), nt, areas.data());
    for (int i = 0; i < nt; ++i)
        if (!(*job.walkable)[size_t(tileTris[size_t(i)])]) areas[size_t(i)] = RC_NULL_AREA;

    // Frees whatever has been allocated so far on each return path; the Recast free functions
    // accept null.
    struct Owned {
        rcHeightfield* solid = nullptr;
        rcCompactHeightfield* chf = nullptr;
        rcContourSet* cset = nullptr;
        rcPolyMesh* pmesh = nullptr;
        rcPolyMeshDetail* dmesh = nullptr;
        ~Owned() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } o;

    o.solid = rcAllocHeightfield();
    if (!o.solid || !rcCreateHeightfield(&ctx, *o.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    if (!rcRasterizeTriangles(&ctx, job.verts, job.nverts, tris.data(), areas.data(), nt, *o.solid, cfg.walkableClimb))
        return false;
    // This filter can make low obstacles walkable, so it runs before the two that remove ledges
    // and spans without enough headroom. In the reverse order it could restore spans that they had
    // rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.solid);

    o.chf = rcAllocCompactHeightfield();
    if (!o.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid, *o.chf))
        return false;
    // The compact heightfield replaces this one, so its memory is released early. The pointer is
    // cleared because Owned would otherwise free it a second time.
    rcFreeHeightField(o.solid);
    o.solid = nullptr;
    // Solid obstacles, before the erosion so agents keep their radius from them too.
    for (const NavVolume& v : *job.volumes) {
        // Footprints are 2D, with the y of a point holding world z; hence index 1 here is compared
        // with index 2 of the tile bounds below.
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        std::vector<float> poly;
        for (Vec2 p : v.footprint) {
            poly.insert(poly.end(), {p.x, v.minY, p.y});
            lo[0] = std::min(lo[0], p.x);
            lo[1] = std::min(lo[1], p.y);
            hi[0] = std::max(hi[0], p.x);
            hi[1] = std::max(hi[1], p.y);
        }
        // Volumes that miss the tile are skipped. The bounds include the border, so an obstacle
        // just outside the tile still takes part in the erosion.
        if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
        // The blocked range starts one cell height below minY, so floor spans lying slightly under
        // the base of the volume are blocked too.
        rcMarkConvexPolyArea(&ctx, poly.data(), int(v.footprint.size()), v.minY - cfg.ch, v.maxY, RC_NULL_AREA, *o.chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return false;
    // The watershed partitioning in rcBuildRegions() reads this distance field, so it has to be
    // built after the last change to the areas and before the regions.
    if (!rcBuildDistanceField(&ctx, *o.chf)) return false;
    if (!rcBuildRegions(&ctx, *o.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    o.cset = rcAllocContourSet();
    if (!o.cset || !rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset)) return false;
    if (o.cset->nconts == 0) return true;  // nothing walkable in this tile
    o.pmesh = rcAllocPolyMesh();
    if (!o.pmesh || !rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh)) return false;
    o.dmesh = rcAllocPolyMeshDetail();
    if (!o.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *o.dmesh))
        return false;
    if (o.pmesh->npolys == 0) return true;
    // Vertex indices are 16-bit and 0xffff marks an unused polygon corner, so that value cannot be
    // a real index.
    if (o.pmesh->nverts >= 0xffff) {
        ctx.errors.push_back("tile has " + std::to_string(o.pmesh->nverts) + " vertices (limit 65535); use smaller tiles");
        return false;
    }
    // Polygons come out with flags 0, which the default filter rejects.
    for (int i = 0; i < o.pmesh->npolys; ++i)
        o.pmesh->flags[i] = o.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // The parameters only point into the two meshes, which Owned keeps alive until the data block
    // has been created.
    dtNavMeshCreateParams p{};
    p.verts = o.pmesh->verts;
    p.vertCount = o.pmesh->nverts;
    p.polys = o.pmesh->polys;
    p.polyAreas = o.pmesh->areas;
    p.polyFlags = o.pmesh->flags;
    p.polyCount = o.pmesh->npolys;
    p.nvp = o.pmesh->nvp;
    p.detailMeshes = o.dmesh->meshes;
    p.detailVerts = o.dmesh->verts;
    p.detailVertsCount = o.dmesh->nverts;
    p.detailTris = o.dmesh->tris;
    p.detailTriCount = o.dmesh->ntris;
    // Converted back from whole cells, so Detour gets the rounded sizes the tile was really built
    // with. A radius of 0.5 at cell size 0.3 became 2 cells and is stored as 0.6.
    p.walkableHeight = float(cfg.walkableHeight) * cfg.ch;
    p.walkableRadius = float(cfg.walkableRadius) * cfg.cs;
    p.walkableClimb = float(cfg.walkableClimb) * cfg.ch;
    p.tileX = tx;
    // Detour's second tile axis is world z.
    p.tileY = tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, o.pmesh->bmin);
    rcVcopy(p.bmax, o.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        ctx.errors.push_back("tile data could not be created");
        return false;
    }
    out.x = tx;
    out.z = tz;
    // The bytes are copied because Detour allocated the block and it must go back through
    // dtFree().
    out.data.assign(data, data + size);
    dtFree(data);
    return true;
}

// Makes settings usable instead of rejecting them: a value that is not finite gets the fallback,
// and one below the minimum is raised to it. The order matters, since the agent height and tile
// size limits use the cell sizes corrected above them.
NavBakeSettings sanitize(const NavBakeSettings& in) {
    NavBakeSettings s = in;
    auto atLeast = [](float v, float lo, float fallback) { return std::isfinite(v) ? std::max(v, lo) : fallback; };
    s.cellSize = atLeast(s.cellSize, 0.05f, 0.3f);
    s.cellHeight = atLeast(s.cellHeight, 0.02f, 0.2f);
    s.agentHeight = atLeast(s.agentHeight, s.cellHeight * 3, 1.8f);
    s.agentRadius = atLeast(s.agentRadius, 0.0f, 0.5f);
    s.agentMaxClimb = atLeast(s.agentMaxClimb, 0.0f, 0.6f);
    s.agentMaxSlope = std::isfinite(s.agentMaxSlope) ? std::clamp(s.agentMaxSlope, 0.0f, 89.0f) : 40.0f;
    s.regionMinSize = atLeast(s.regionMinSize, 0.0f, 8.0f);
    s.regionMergeSize = atLeast(s.regionMergeSize, 0.0f, 20.0f);
    s.edgeMaxLength = atLeast(s.edgeMaxLength, 0.0f, 12.0f);
    s.edgeMaxError = atLeast(s.edgeMaxError, 0.1f, 1.3f);
    s.detailSampleDistance = atLeast(s.detailSampleDistance, 0.0f, 6.0f);
    s.detailSampleMaxError = atLeast(s.detailSampleMaxError, 0.0f, 1.0f);
    s.tileSize = atLeast(s.tileSize, 0.0f, 64.0f);
    // Zero is kept as the request for a single tile. Other sizes cover at least 16 cells, so with
    // cell size 0.3 a tile size of 2 becomes 4.8.
    if (s.tileSize > 0) s.tileSize = std::max(s.tileSize, s.cellSize * 16);
    return s;
}

}  // namespace

RecastNavBuilder::RecastNavBuilder(const NavBakeSettings& settings) : m_settings(sanitize(settings)) {}

// Logs the first problem found and returns false. Passing it guarantees at least one triangle and
// therefore at least one vertex, which the bounds calculation in build() relies on.
bool RecastNavBuilder::check(const NavBakeInputs& in) {
    if (in.indices.size() % 3 != 0 || in.indices.empty()) {
        Log::error("Navigation bake: " + std::to_string(in.indices.size()) + " indices is not a whole number of triangles");
        return false;
    }
    // Recast takes vertex counts and indices as int, so the count has to fit before build() casts
    // it.
    if (in.vertices.size() >= size_t(INT32_MAX)) {
        Log::error("Navigation bake: too many vertices");
        return false;
    }
    for (const Vec3& v : in.vertices)
        if (!finite(v)) {
            Log::error("Navigation bake: a vertex is not finite");
            return false;
        }
    for (uint32_t i : in.indices)
        if (i >= in.vertices.size()) {
            Log::error("Navigation bake: index " + std::to_string(i) + " is past the " +
                       std::to_string(in.vertices.size()) + " vertices");
            return false;
        }
    for (const NavVolume& v : in.volumes) {
        bool fine = v.footprint.size() >= 3 && std::isfinite(v.minY) && std::isfinite(v.maxY) && v.maxY >= v.minY;
        for (Vec2 p : v.footprint) fine = fine && std::isfinite(p.x) && std::isfinite(p.y);
        if (!fine) {
            Log::error("Navigation bake: an obstacle volume needs 3 or more finite footprint points and maxY >= minY");
            return false;
        }
    }
    // An empty list is allowed and means that every triangle may be walkable; otherwise there must
    // be one flag per triangle.
    if (!in.walkable.empty() && in.walkable.size() != in.triangleCount()) {
        Log::error("Navigation bake: " + std::to_string(in.walkable.size()) + " walkable flags for " +
                   std::to_string(in.triangleCount()) + " triangles");
        return false;
    }
    return true;
}

// Covers what can change the baked tiles: geometry, flags, volumes, sanitized settings and the
// Detour data version. The thread count is left out because it affects only how the work is
// shared. Each array is preceded by its length so that values moving from one array to the next do
// not hash alike.
uint64_t RecastNavBuilder::inputHash(const NavBakeInputs& in) const {
    const NavBakeSettings& s = m_settings;
    NavHasher h;
    h.u64(kInputFormat);
    h.u64(uint64_t(DT_NAVMESH_VERSION));
    h.u64(in.vertices.size());
    h.bytes(in.vertices.data(), in.vertices.size() * sizeof(Vec3));
    h.u64(in.indices.size());
    h.bytes(in.indices.data(), in.indices.size() * sizeof(uint32_t));
    h.u64(in.walkable.size());
    h.bytes(in.walkable.data(), in.walkable.size());
    h.u64(in.volumes.size());
    for (const NavVolume& v : in.volumes) {
        h.u64(v.footprint.size());
        h.bytes(v.footprint.data(), v.footprint.size() * sizeof(Vec2));
        h.f32(v.minY);
        h.f32(v.maxY);
    }
    for (float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
                    s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
                    s.detailSampleMaxError, s.tileSize})
        h.f32(f);
    return h.digest();
}

// Clears `out` and fills it tile by tile. When some tiles fail, the finished ones may already be
// in `out`, so its content counts only if the result is true.
bool RecastNavBuilder::build(const NavBakeInputs& in, NavBlob& out) const {
    const NavBakeSettings& s = m_settings;
    out = {};
    const auto* verts = reinterpret_cast<const float*>(in.vertices.data());
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    const int nv = int(in.vertices.size());
    const size_t nt = in.triangleCount();
    std::vector<int> tris(in.indices.begin(), in.indices.end());
    std::vector<uint8_t> walkable = in.walkable.empty() ? std::vector<uint8_t>(nt, 1) : in.walkable;

    BuildJob job;
    job.verts = verts;
    job.nverts = nv;
    job.tris = &tris;
    job.walkable = &walkable;
    job.volumes = &in.volumes;
    // These bounds fix the tile origin; tile 0,0 starts at the minimum corner.
    rcCalcBounds(verts, nv, job.bmin, job.bmax);
    // A flat mesh still needs room above it for the agents' clearance.
    job.bmax[1] = std::max(job.bmax[1], job.bmin[1] + s.agentHeight + s.cellHeight * 2);
    int gridW = 0, gridH = 0;
    rcCalcGridSize(job.bmin, job.bmax, s.cellSize, &gridW, &gridH);
    if (gridW <= 0 || gridH <= 0) {
        Log::error("Navigation bake: the mesh has no horizontal extent");
        return false;
    }
    // Recast stores span heights in a limited number of bits, counted in cells from the bottom of
    // the mesh. With 8191 steps and a cell height of 0.2 that allows about 1638 units.
    if ((job.bmax[1] - job.bmin[1]) / s.cellHeight >= float(RC_SPAN_MAX_HEIGHT)) {
        Log::error("Navigation bake: the mesh is too tall for a cell height of " + std::to_string(s.cellHeight));
        return false;
    }

    rcConfig& cfg = job.base;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Each size is rounded to the cautious side: height and radius up, climb down. At a cell
    // height of 0.2, an agent height of 1.75 needs 9 cells and a climb of 0.5 allows only 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square in cells while Recast wants an area, so 8 becomes 64
    // cells and 20 becomes 400.
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // Recast accepts either 0, which turns off detail sampling, or a distance of at least 0.9
    // cells.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    // Without a tile size, the longer grid side makes one square tile that covers the whole mesh.
    cfg.tileSize = s.tileSize > 0 ? std::max(16, int(s.tileSize / s.cellSize)) : std::max(gridW, gridH);
    // Erosion uses up the agent radius at the edge of the rasterized area; three more cells remain
    // as padding.
    cfg.borderSize = cfg.walkableRadius + 3;

    // Taken from the whole number of cells, not from the setting: 64 at cell size 0.3 gives 213
    // cells and a real width of 63.9.
    const float tileWidth = float(cfg.tileSize) * s.cellSize;
    // Rounds up so that a partly filled last tile is counted: 500 cells in tiles of 213 make (500
    // + 212) / 213 = 3.
    const int tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
    // Allows at most 4096 tiles, the number that 12 bits can index.
    if (bitsFor(unsigned(tilesX * tilesZ)) > 12) {
        Log::error("Navigation bake: " + std::to_string(tilesX * tilesZ) + " tiles is too many; use larger tiles");
        return false;
    }
    job.tileWidth = tileWidth;
    job.tilesX = tilesX;

    // Each triangle goes to every tile its bounds (grown by the border) touch.
    std::vector<std::vector<int>> buckets(size_t(tilesX) * size_t(tilesZ));
    // Must match the margin that buildTile() adds, or a tile would lack triangles that reach only
    // its border. With tiles 63.9 wide and a margin of 1.5, a triangle from x = 63 to 64 past the
    // origin spans 61.5 to 65.5 and lands in tiles 0 and 1.
    const float grow = float(cfg.borderSize) * s.cellSize;
    for (size_t t = 0; t < nt; ++t) {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = verts + size_t(tris[t * 3 + size_t(k)]) * 3;
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        // The clamps keep the grown bounds inside the grid, since at the outer edges they reach
        // past the first and last tile.
        int x0 = std::clamp(int(std::floor((minX - grow - job.bmin[0]) / tileWidth)), 0, tilesX - 1);
        int x1 = std::clamp(int(std::floor((maxX + grow - job.bmin[0]) / tileWidth)), 0, tilesX - 1);
        int z0 = std::clamp(int(std::floor((minZ - grow - job.bmin[2]) / tileWidth)), 0, tilesZ - 1);
        int z1 = std::clamp(int(std::floor((maxZ + grow - job.bmin[2]) / tileWidth)), 0, tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[size_t(z) * size_t(tilesX) + size_t(x)].push_back(int(t));
    }

    const int tileCount = tilesX * tilesZ;
    // Sized in advance so that each worker writes only to the slots of its own tiles and needs no
    // lock. The success flags are char because vector<bool> packs neighbours into shared bytes,
    // which would be a data race.
    std::vector<NavBlobTile> built(static_cast<size_t>(tileCount));
    std::vector<std::vector<std::string>> errors(static_cast<size_t>(tileCount));
    std::vector<char> ok(size_t(tileCount), 1);
    std::atomic<int> next{0};
    auto worker = [&]() {
        BuildContext ctx;
        // The atomic counter hands each tile index to exactly one thread, so slow tiles do not
        // hold up a fixed share of the others.
        for (int i = next++; i < tileCount; i = next++) {
            ctx.errors.clear();
            // A tile without triangles keeps its initial success flag and yields no data.
            if (buckets[size_t(i)].empty()) continue;
            ok[size_t(i)] = buildTile(job, i % tilesX, i / tilesX, buckets[size_t(i)], built[size_t(i)], ctx) ? 1 : 0;
            errors[size_t(i)] = ctx.errors;
        }
    };
    // A thread setting of 0 or less picks the hardware count, limited to 1 to 8; the inner max
    // covers a reported count of 0, which means unknown.
    int threads = s.threads > 0 ? s.threads : int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    threads = std::clamp(threads, 1, std::max(1, tileCount));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread runs the worker too.
    for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    // The workers hold references to locals of this function, and their results may be read only
    // after the join.
    for (auto& t : pool) t.join();

    bool allOk = true;
    // Walking the slots in index order makes the tile order and the log independent of thread
    // timing. All errors are reported before the build is given up.
    for (int i = 0; i < tileCount; ++i) {
        for (const std::string& e : errors[size_t(i)])
            Log::error("Navigation bake, tile " + std::to_string(i % tilesX) + "," + std::to_string(i / tilesX) + ": " + e);
        if (!ok[size_t(i)]) allOk = false;
        if (!built[size_t(i)].data.empty()) out.tiles.push_back(std::move(built[size_t(i)]));
    }
    if (!allOk) {
        Log::error("Navigation bake: the build failed");
        return false;
    }
    if (out.tiles.empty()) {
        Log::error("Navigation bake: nothing is walkable");
        return false;
    }
    // Tile coordinates count from this corner in steps of tileWidth, so a reader of the blob needs
    // both to place the tiles.
    for (int k = 0; k < 3; ++k) out.origin[k] = job.bmin[k];
    out.tileWidth = tileWidth;
    out.tilesX = tilesX;
    out.tilesZ = tilesZ;
    out.inputHash = inputHash(in);
    return true;
}

}  // namespace ws
