#include "engine/backends/DetourNavigation.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace ws {
namespace {

// ---------------------------------------------------------------------------------------------
// Constants

constexpr uint32_t kCacheFormat = 1;
constexpr char kCacheMagic[8] = {'W', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr int kMaxVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1;
constexpr int kQueryNodes = 16384;          // A* node pool of the planning query
constexpr int kMaxPathPolys = 8192;         // longest planned corridor, polygons
constexpr int kCorridorPolys = 240;         // the crowd's corridors hold 256; keep room for merges
constexpr int kRefillBelow = 48;            // top the corridor up from the tail below this
constexpr int kMaxStraight = 512;           // corners of a reported path
constexpr float kArriveEpsilon = 0.1f;      // metres: this close counts as there
constexpr float kRearriveHysteresis = 0.25f;
constexpr float kCreepSpeed = 0.3f;         // m/s: slowest approach while braking for a stop
constexpr int kInitialCrowd = 256;

// ---------------------------------------------------------------------------------------------
// Hashing of the bake inputs (64-bit, word at a time; a cache key, not a cryptographic digest)

uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

class Hasher {
public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t words = n / 8;
        for (size_t i = 0; i < words; ++i) {
            uint64_t k;
            std::memcpy(&k, p + i * 8, 8);
            mix(k);
        }
        uint64_t tail = 0;
        // An empty input may come with a null pointer, which memcpy must never see.
        if (n > words * 8) std::memcpy(&tail, p + words * 8, n - words * 8);
        mix(tail ^ (uint64_t(n) << 56));
    }
    void u64(uint64_t v) { mix(v); }
    void f32(float v) {
        uint32_t b;
        std::memcpy(&b, &v, 4);
        mix(b);
    }
    uint64_t digest() const {
        uint64_t h = m_h;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return h;
    }

private:
    void mix(uint64_t k) {
        k *= 0x87c37b91114253d5ull;
        k = rotl(k, 31);
        k *= 0x4cf5ad432745937full;
        m_h ^= k;
        m_h = rotl(m_h, 27) * 5 + 0x52dce729;
    }
    uint64_t m_h = 0x9e3779b97f4a7c15ull;
};

// ---------------------------------------------------------------------------------------------
// Tile data owned until the navmesh takes it

struct TileData {
    int x = 0, y = 0;
    unsigned char* data = nullptr;
    int size = 0;
    TileData() = default;
    TileData(const TileData&) = delete;
    TileData& operator=(const TileData&) = delete;
    TileData(TileData&& o) noexcept : x(o.x), y(o.y), data(o.data), size(o.size) { o.data = nullptr; }
    TileData& operator=(TileData&& o) noexcept {
        if (this != &o) {
            dtFree(data);
            x = o.x;
            y = o.y;
            data = o.data;
            size = o.size;
            o.data = nullptr;
        }
        return *this;
    }
    ~TileData() { dtFree(data); }
    unsigned char* release() {
        unsigned char* d = data;
        data = nullptr;
        return d;
    }
};

struct MeshLayout {
    float orig[3] = {0, 0, 0};
    float tileWidth = 0;
    int tilesX = 0, tilesZ = 0;
};

// Collects Recast's error lines; the build runs on worker threads, so logging waits for the join.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    std::vector<std::string> errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) errors.emplace_back(msg, size_t(std::max(len, 0)));
    }
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }
void fromVec(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
int bitsFor(unsigned v) {
    int r = 0;
    while ((1u << r) < v) ++r;
    return r;
}

NavAgentParams sanitizeParams(NavAgentParams p) {
    const NavAgentParams d;
    auto fix = [](float v, float lo, float fallback) { return std::isfinite(v) ? std::max(v, lo) : fallback; };
    p.radius = fix(p.radius, 0.05f, d.radius);
    p.height = fix(p.height, 0.1f, d.height);
    p.speed = fix(p.speed, 0.0f, d.speed);
    p.angularSpeed = fix(p.angularSpeed, 0.0f, d.angularSpeed);
    p.acceleration = fix(p.acceleration, 0.0f, d.acceleration);
    p.stoppingDistance = fix(p.stoppingDistance, 0.0f, d.stoppingDistance);
    return p;
}

thread_local std::mt19937* tRandom = nullptr;
float randomUnit() { return tRandom ? float((*tRandom)() >> 8) * (1.0f / 16777216.0f) : 0.5f; }

// ---------------------------------------------------------------------------------------------
// Bake settings, sanitised once so that the hash and the build see the same numbers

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
    if (s.tileSize > 0) s.tileSize = std::max(s.tileSize, s.cellSize * 16);
    return s;
}

uint64_t hashInputs(const NavBakeInputs& in, const NavBakeSettings& s) {
    Hasher h;
    h.u64(kCacheFormat);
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

// ---------------------------------------------------------------------------------------------
// Recast build of one tile

struct BuildJob {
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

bool buildTile(const BuildJob& job, int tx, int tz, const std::vector<int>& tileTris, TileData& out,
               BuildContext& ctx) {
    rcConfig cfg = job.base;
    const float border = float(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = job.bmin[0] + float(tx) * job.tileWidth - border;
    cfg.bmin[1] = job.bmin[1];
    cfg.bmin[2] = job.bmin[2] + float(tz) * job.tileWidth - border;
    cfg.bmax[0] = job.bmin[0] + float(tx + 1) * job.tileWidth + border;
    cfg.bmax[1] = job.bmax[1];
    cfg.bmax[2] = job.bmin[2] + float(tz + 1) * job.tileWidth + border;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    const int nt = int(tileTris.size());
    std::vector<int> tris(size_t(nt) * 3);
    for (int i = 0; i < nt; ++i)
        for (int k = 0; k < 3; ++k) tris[size_t(i) * 3 + size_t(k)] = (*job.tris)[size_t(tileTris[size_t(i)]) * 3 + size_t(k)];
    std::vector<unsigned char> areas(size_t(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, job.verts, job.nverts, tris.data(), nt, areas.data());
    for (int i = 0; i < nt; ++i)
        if (!(*job.walkable)[size_t(tileTris[size_t(i)])]) areas[size_t(i)] = RC_NULL_AREA;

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
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.solid);

    o.chf = rcAllocCompactHeightfield();
    if (!o.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid, *o.chf))
        return false;
    rcFreeHeightField(o.solid);
    o.solid = nullptr;
    // Solid obstacles, before the erosion so agents keep their radius from them too.
    for (const NavVolume& v : *job.volumes) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        std::vector<float> poly;
        for (Vec2 p : v.footprint) {
            poly.insert(poly.end(), {p.x, v.minY, p.y});
            lo[0] = std::min(lo[0], p.x);
            lo[1] = std::min(lo[1], p.y);
            hi[0] = std::max(hi[0], p.x);
            hi[1] = std::max(hi[1], p.y);
        }
        if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
        rcMarkConvexPolyArea(&ctx, poly.data(), int(v.footprint.size()), v.minY - cfg.ch, v.maxY, RC_NULL_AREA, *o.chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return false;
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
    if (o.pmesh->nverts >= 0xffff) {
        ctx.errors.push_back("tile has " + std::to_string(o.pmesh->nverts) + " vertices (limit 65535); use smaller tiles");
        return false;
    }
    // Polygons come out with flags 0, which the default filter rejects.
    for (int i = 0; i < o.pmesh->npolys; ++i)
        o.pmesh->flags[i] = o.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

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
    p.walkableHeight = float(cfg.walkableHeight) * cfg.ch;
    p.walkableRadius = float(cfg.walkableRadius) * cfg.cs;
    p.walkableClimb = float(cfg.walkableClimb) * cfg.ch;
    p.tileX = tx;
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
    out.y = tz;
    out.data = data;
    out.size = size;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The server

class DetourNavigation final : public NavigationServer {
public:
    ~DetourNavigation() override {
        m_crowd.reset();
        m_query.reset();
        m_nav.reset();
    }

    NavBakeResult bake(const NavBakeInputs& inputs, const NavBakeSettings& rawSettings,
                       const std::string& cacheFolder) override;
    void clear() override {
        m_agents.clear();
        m_freeSlots.clear();
        m_slotOf.clear();
        m_crowdSlot.clear();
        dropMesh();
    }
    void dropMesh() override;
    bool hasMesh() const override { return m_nav != nullptr; }
    void setSearchExtents(Vec3 h) override {
        if (!finite(h) || h.x <= 0 || h.y <= 0 || h.z <= 0) {
            Log::error("Navigation: search extents must be positive; kept");
            return;
        }
        m_extents = h;
    }
    Vec3 searchExtents() const override { return m_extents; }

    bool calculatePath(Vec3 from, Vec3 to, NavPath& out) const override;
    bool samplePosition(Vec3 p, float maxDistance, NavHit& out) const override;
    bool nearestPoint(Vec3 p, Vec3 halfExtents, Vec3& out) const override;
    bool randomPoint(Vec3& out) override;
    bool randomPointAround(Vec3 centre, float radius, Vec3& out) override;
    void seedRandom(uint32_t seed) override { m_rng.seed(seed); }

    NavAgentId addAgent(Vec3 position, const NavAgentParams& params, float heading) override;
    void removeAgent(NavAgentId id) override;
    bool isAgent(NavAgentId id) const override { return m_slotOf.count(id.value) != 0; }
    int agentCount() const override { return int(m_slotOf.size()); }
    void setAgentParams(NavAgentId id, const NavAgentParams& params) override;
    NavAgentParams agentParams(NavAgentId id) const override {
        const Agent* a = find(id);
        return a ? a->params : NavAgentParams{};
    }
    void setAgentEnabled(NavAgentId id, bool enabled) override;
    bool setDestination(NavAgentId id, Vec3 destination) override;
    void resetPath(NavAgentId id) override;
    void setStopped(NavAgentId id, bool stopped) override {
        if (Agent* a = find(id)) a->stopped = stopped;
    }
    bool warp(NavAgentId id, Vec3 position) override;
    void setHeading(NavAgentId id, float heading) override {
        if (Agent* a = find(id)) a->heading = std::isfinite(heading) ? heading : 0.0f;
    }
    NavAgentState agentState(NavAgentId id) const override;
    float remainingDistance(NavAgentId id) const override;
    NavPath agentPath(NavAgentId id) const override;
    void update(float dt) override;

private:
    struct Agent {
        uint32_t id = 0;                 // 0: free slot
        NavAgentParams params;
        bool enabled = true;
        int crowdIdx = -1;               // -1: not in the crowd (disabled, off the mesh, no mesh)
        Vec3 position{};                 // where it stands when not in the crowd
        float heading = 0;
        bool hasPath = false, stopped = false, arrived = false, stale = false, partial = false;
        bool warned = false;
        Vec3 target{};                   // requested destination on the mesh
        dtPolyRef targetRef = 0;
        Vec3 end{};                      // where the path ends (target, or nearest reachable point)
        std::vector<dtPolyRef> tail;     // polygons beyond the crowd's corridor
        float appliedSpeed = -1;         // max speed last given to the crowd
        mutable uint64_t remainingStamp = 0;
        mutable float remaining = 0;
    };

    Agent* find(NavAgentId id) {
        auto it = m_slotOf.find(id.value);
        return it == m_slotOf.end() ? nullptr : &m_agents[it->second];
    }
    const Agent* find(NavAgentId id) const {
        auto it = m_slotOf.find(id.value);
        return it == m_slotOf.end() ? nullptr : &m_agents[it->second];
    }
    const dtCrowdAgent* crowdAgent(const Agent& a) const {
        return a.crowdIdx >= 0 && m_crowd ? m_crowd->getAgent(a.crowdIdx) : nullptr;
    }

    bool buildTiles(const NavBakeInputs& in, const NavBakeSettings& s, std::vector<TileData>& tiles, MeshLayout& layout);
    bool loadCache(const std::string& file, uint64_t hash, std::vector<TileData>& tiles, MeshLayout& layout) const;
    void writeCache(const std::string& file, uint64_t hash, const std::vector<TileData>& tiles,
                    const MeshLayout& layout) const;
    bool installMesh(std::vector<TileData>& tiles, const MeshLayout& layout, NavBakeResult& r);
    bool makeCrowd(int capacity);
    dtCrowdAgentParams crowdParams(const Agent& a, float maxSpeed) const;
    bool placeInCrowd(size_t slot, Vec3 position);
    void leaveCrowd(Agent& a);
    bool findPoly(Vec3 p, Vec3 halfExtents, dtPolyRef& ref, Vec3& nearest) const;
    bool planPath(Agent& a);
    void installCorridor(Agent& a, dtCrowdAgent* ag, const dtPolyRef* path, int n);
    void refillCorridor(Agent& a, dtCrowdAgent* ag);
    float computeRemaining(const Agent& a, std::vector<Vec3>* corners) const;
    void invalidate(Agent& a) { a.remainingStamp = 0; }

    std::unique_ptr<dtNavMesh, NavMeshDeleter> m_nav;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> m_query;
    std::unique_ptr<dtCrowd, CrowdDeleter> m_crowd;
    int m_crowdCapacity = 0;
    float m_maxAgentRadius = 1.0f;
    dtQueryFilter m_filter;
    Vec3 m_extents{2, 8, 2};
    std::vector<Agent> m_agents;                         // slots
    std::vector<size_t> m_freeSlots;
    std::unordered_map<uint32_t, size_t> m_slotOf;       // id -> slot
    std::vector<int> m_crowdSlot;                        // crowd index -> slot (-1 free)
    uint32_t m_nextId = 1;
    uint64_t m_stamp = 1;                                // bumped by every update
    std::vector<dtPolyRef> m_pathBuf = std::vector<dtPolyRef>(kMaxPathPolys);
    mutable std::vector<dtPolyRef> m_joinBuf;
    mutable std::vector<float> m_straightBuf = std::vector<float>(kMaxStraight * 3);
    std::mt19937 m_rng{1u};
};

// --- bake ------------------------------------------------------------------------------------

NavBakeResult DetourNavigation::bake(const NavBakeInputs& in, const NavBakeSettings& rawSettings,
                                     const std::string& cacheFolder) {
    auto t0 = std::chrono::steady_clock::now();
    NavBakeResult r;
    auto finish = [&]() {
        r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return r;
    };
    dropMesh();

    // Inputs are checked here once so the build can trust them.
    if (in.indices.size() % 3 != 0 || in.indices.empty()) {
        Log::error("Navigation bake: " + std::to_string(in.indices.size()) + " indices is not a whole number of triangles");
        return finish();
    }
    if (in.vertices.size() >= size_t(INT32_MAX)) {
        Log::error("Navigation bake: too many vertices");
        return finish();
    }
    for (const Vec3& v : in.vertices)
        if (!finite(v)) {
            Log::error("Navigation bake: a vertex is not finite");
            return finish();
        }
    for (uint32_t i : in.indices)
        if (i >= in.vertices.size()) {
            Log::error("Navigation bake: index " + std::to_string(i) + " is past the " +
                       std::to_string(in.vertices.size()) + " vertices");
            return finish();
        }
    for (const NavVolume& v : in.volumes) {
        bool fine = v.footprint.size() >= 3 && std::isfinite(v.minY) && std::isfinite(v.maxY) && v.maxY >= v.minY;
        for (Vec2 p : v.footprint) fine = fine && std::isfinite(p.x) && std::isfinite(p.y);
        if (!fine) {
            Log::error("Navigation bake: an obstacle volume needs 3 or more finite footprint points and maxY >= minY");
            return finish();
        }
    }
    if (!in.walkable.empty() && in.walkable.size() != in.triangleCount()) {
        Log::error("Navigation bake: " + std::to_string(in.walkable.size()) + " walkable flags for " +
                   std::to_string(in.triangleCount()) + " triangles");
        return finish();
    }
    const NavBakeSettings s = sanitize(rawSettings);
    const uint64_t hash = hashInputs(in, s);

    std::vector<TileData> tiles;
    MeshLayout layout;
    if (!cacheFolder.empty()) {
        char name[40];
        std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(hash));
        r.cacheFile = (std::filesystem::path(cacheFolder) / name).string();
        r.fromCache = loadCache(r.cacheFile, hash, tiles, layout);
    }
    if (!r.fromCache) {
        tiles.clear();
        if (!buildTiles(in, s, tiles, layout)) return finish();
        if (!r.cacheFile.empty()) writeCache(r.cacheFile, hash, tiles, layout);
    }
    m_maxAgentRadius = std::max(1.0f, s.agentRadius * 2);
    r.ok = installMesh(tiles, layout, r);
    if (!r.ok) dropMesh();
    return finish();
}

bool DetourNavigation::buildTiles(const NavBakeInputs& in, const NavBakeSettings& s, std::vector<TileData>& tiles,
                                  MeshLayout& layout) {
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
    rcCalcBounds(verts, nv, job.bmin, job.bmax);
    // A flat mesh still needs room above it for the agents' clearance.
    job.bmax[1] = std::max(job.bmax[1], job.bmin[1] + s.agentHeight + s.cellHeight * 2);
    int gridW = 0, gridH = 0;
    rcCalcGridSize(job.bmin, job.bmax, s.cellSize, &gridW, &gridH);
    if (gridW <= 0 || gridH <= 0) {
        Log::error("Navigation bake: the mesh has no horizontal extent");
        return false;
    }
    if ((job.bmax[1] - job.bmin[1]) / s.cellHeight >= float(RC_SPAN_MAX_HEIGHT)) {
        Log::error("Navigation bake: the mesh is too tall for a cell height of " + std::to_string(s.cellHeight));
        return false;
    }

    rcConfig& cfg = job.base;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    cfg.tileSize = s.tileSize > 0 ? std::max(16, int(s.tileSize / s.cellSize)) : std::max(gridW, gridH);
    cfg.borderSize = cfg.walkableRadius + 3;

    const float tileWidth = float(cfg.tileSize) * s.cellSize;
    const int tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
    if (bitsFor(unsigned(tilesX * tilesZ)) > 12) {
        Log::error("Navigation bake: " + std::to_string(tilesX * tilesZ) + " tiles is too many; use larger tiles");
        return false;
    }
    job.tileWidth = tileWidth;
    job.tilesX = tilesX;

    // Each triangle goes to every tile its bounds (grown by the border) touch.
    std::vector<std::vector<int>> buckets(size_t(tilesX) * size_t(tilesZ));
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
        int x0 = std::clamp(int(std::floor((minX - grow - job.bmin[0]) / tileWidth)), 0, tilesX - 1);
        int x1 = std::clamp(int(std::floor((maxX + grow - job.bmin[0]) / tileWidth)), 0, tilesX - 1);
        int z0 = std::clamp(int(std::floor((minZ - grow - job.bmin[2]) / tileWidth)), 0, tilesZ - 1);
        int z1 = std::clamp(int(std::floor((maxZ + grow - job.bmin[2]) / tileWidth)), 0, tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[size_t(z) * size_t(tilesX) + size_t(x)].push_back(int(t));
    }

    const int tileCount = tilesX * tilesZ;
    std::vector<TileData> built(static_cast<size_t>(tileCount));
    std::vector<std::vector<std::string>> errors(static_cast<size_t>(tileCount));
    std::vector<char> ok(size_t(tileCount), 1);
    std::atomic<int> next{0};
    auto worker = [&]() {
        BuildContext ctx;
        for (int i = next++; i < tileCount; i = next++) {
            ctx.errors.clear();
            if (buckets[size_t(i)].empty()) continue;
            ok[size_t(i)] = buildTile(job, i % tilesX, i / tilesX, buckets[size_t(i)], built[size_t(i)], ctx) ? 1 : 0;
            errors[size_t(i)] = ctx.errors;
        }
    };
    int threads = s.threads > 0 ? s.threads : int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    threads = std::clamp(threads, 1, std::max(1, tileCount));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();

    bool allOk = true;
    for (int i = 0; i < tileCount; ++i) {
        for (const std::string& e : errors[size_t(i)])
            Log::error("Navigation bake, tile " + std::to_string(i % tilesX) + "," + std::to_string(i / tilesX) + ": " + e);
        if (!ok[size_t(i)]) allOk = false;
        if (built[size_t(i)].data) tiles.push_back(std::move(built[size_t(i)]));
    }
    if (!allOk) {
        Log::error("Navigation bake: the build failed");
        return false;
    }
    if (tiles.empty()) {
        Log::error("Navigation bake: nothing is walkable");
        return false;
    }
    fromVec(toVec(job.bmin), layout.orig);
    layout.tileWidth = tileWidth;
    layout.tilesX = tilesX;
    layout.tilesZ = tilesZ;
    return true;
}

// Cache file: magic, format, hash, layout, tile count, then per tile x, y, size and bytes, then a
// hash of everything before it.
bool DetourNavigation::loadCache(const std::string& file, uint64_t hash, std::vector<TileData>& tiles,
                                 MeshLayout& layout) const {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    std::ifstream f(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t pos = 0;
    auto take = [&](void* dst, size_t n) {
        if (pos + n > bytes.size()) return false;
        std::memcpy(dst, bytes.data() + pos, n);
        pos += n;
        return true;
    };
    auto bad = [&](const char* why) {
        Log::warning(std::string("Navigation cache ") + file + " is unusable (" + why + "); baking again");
        tiles.clear();
        return false;
    };
    char magic[8];
    uint32_t format = 0, count = 0;
    uint64_t storedHash = 0;
    if (!take(magic, 8) || std::memcmp(magic, kCacheMagic, 8) != 0) return bad("not a navigation cache");
    if (!take(&format, 4) || format != kCacheFormat) return bad("another format");
    if (!take(&storedHash, 8) || storedHash != hash) return bad("inputs differ");
    if (!take(layout.orig, 12) || !take(&layout.tileWidth, 4) || !take(&layout.tilesX, 4) || !take(&layout.tilesZ, 4) ||
        !take(&count, 4))
        return bad("truncated");
    if (layout.tilesX <= 0 || layout.tilesZ <= 0 || !(layout.tileWidth > 0) ||
        count > uint32_t(layout.tilesX) * uint32_t(layout.tilesZ))
        return bad("bad layout");
    for (uint32_t i = 0; i < count; ++i) {
        TileData t;
        int32_t size = 0;
        if (!take(&t.x, 4) || !take(&t.y, 4) || !take(&size, 4) || size <= 0 || pos + size_t(size) > bytes.size())
            return bad("truncated");
        t.data = static_cast<unsigned char*>(dtAlloc(size_t(size), DT_ALLOC_PERM));
        if (!t.data) return bad("out of memory");
        t.size = size;
        take(t.data, size_t(size));
        tiles.push_back(std::move(t));
    }
    Hasher check;
    check.bytes(bytes.data(), pos);
    uint64_t storedCheck = 0;
    if (!take(&storedCheck, 8) || storedCheck != check.digest() || pos != bytes.size()) return bad("damaged");
    return true;
}

void DetourNavigation::writeCache(const std::string& file, uint64_t hash, const std::vector<TileData>& tiles,
                                  const MeshLayout& layout) const {
    std::vector<char> bytes;
    auto put = [&](const void* src, size_t n) {
        const auto* p = static_cast<const char*>(src);
        bytes.insert(bytes.end(), p, p + n);
    };
    auto count = uint32_t(tiles.size());
    put(kCacheMagic, 8);
    put(&kCacheFormat, 4);
    put(&hash, 8);
    put(layout.orig, 12);
    put(&layout.tileWidth, 4);
    put(&layout.tilesX, 4);
    put(&layout.tilesZ, 4);
    put(&count, 4);
    for (const TileData& t : tiles) {
        int32_t size = t.size;
        put(&t.x, 4);
        put(&t.y, 4);
        put(&size, 4);
        put(t.data, size_t(t.size));
    }
    Hasher check;
    check.bytes(bytes.data(), bytes.size());
    uint64_t digest = check.digest();
    put(&digest, 8);

    // Written aside and renamed, so a crash never leaves a half file under the real name.
    std::error_code ec;
    std::filesystem::path target(file);
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
        if (!f) {
            Log::warning("Navigation cache: could not write " + temp.string());
            return;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) Log::warning("Navigation cache: could not store " + file + ": " + ec.message());
}

bool DetourNavigation::installMesh(std::vector<TileData>& tiles, const MeshLayout& layout, NavBakeResult& r) {
    int maxPolys = 1;
    for (const TileData& t : tiles) {
        const auto* header = reinterpret_cast<const dtMeshHeader*>(t.data);
        if (t.size < int(sizeof(dtMeshHeader)) || header->magic != DT_NAVMESH_MAGIC ||
            header->version != DT_NAVMESH_VERSION) {
            Log::error("Navigation: tile data is not valid");
            return false;
        }
        maxPolys = std::max(maxPolys, header->polyCount);
    }
    const int tileBits = bitsFor(unsigned(layout.tilesX * layout.tilesZ));
    const int polyBits = bitsFor(unsigned(maxPolys));
    // 32-bit polygon refs keep at least 10 bits of salt.
    if (tileBits + polyBits > 22) {
        Log::error("Navigation: " + std::to_string(layout.tilesX * layout.tilesZ) + " tiles of up to " +
                   std::to_string(maxPolys) + " polygons do not fit 32-bit polygon ids; change the tile size");
        return false;
    }
    dtNavMeshParams params{};
    std::memcpy(params.orig, layout.orig, sizeof params.orig);
    params.tileWidth = layout.tileWidth;
    params.tileHeight = layout.tileWidth;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    m_nav.reset(dtAllocNavMesh());
    if (!m_nav || dtStatusFailed(m_nav->init(&params))) {
        Log::error("Navigation: the mesh could not be set up");
        return false;
    }
    for (TileData& t : tiles) {
        r.dataBytes += size_t(t.size);
        r.polygons += reinterpret_cast<const dtMeshHeader*>(t.data)->polyCount;
        if (dtStatusFailed(m_nav->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            Log::error("Navigation: tile " + std::to_string(t.x) + "," + std::to_string(t.y) + " was refused");
            return false;
        }
        t.release();  // the mesh owns it now
        ++r.tiles;
    }
    m_query.reset(dtAllocNavMeshQuery());
    if (!m_query || dtStatusFailed(m_query->init(m_nav.get(), kQueryNodes))) {
        Log::error("Navigation: the query could not be set up");
        return false;
    }
    if (!makeCrowd(std::max(kInitialCrowd, m_crowdCapacity))) return false;
    // Agents that existed before the bake stand on the new mesh without a path.
    for (size_t slot = 0; slot < m_agents.size(); ++slot) {
        Agent& a = m_agents[slot];
        if (!a.id) continue;
        a.hasPath = false;
        a.tail.clear();
        a.crowdIdx = -1;
        if (a.enabled) placeInCrowd(slot, a.position);
    }
    return true;
}

void DetourNavigation::dropMesh() {
    for (Agent& a : m_agents) {
        if (!a.id) continue;
        if (const dtCrowdAgent* ag = crowdAgent(a)) a.position = toVec(ag->npos);
        a.crowdIdx = -1;
        a.hasPath = false;
        a.tail.clear();
    }
    m_crowdSlot.clear();
    m_crowd.reset();
    m_query.reset();
    m_nav.reset();
}

// --- crowd -----------------------------------------------------------------------------------

bool DetourNavigation::makeCrowd(int capacity) {
    m_crowd.reset(dtAllocCrowd());
    if (!m_crowd || !m_crowd->init(capacity, m_maxAgentRadius, m_nav.get())) {
        Log::error("Navigation: the crowd of " + std::to_string(capacity) + " could not be set up");
        m_crowd.reset();
        return false;
    }
    m_crowdCapacity = capacity;
    m_crowdSlot.assign(size_t(capacity), -1);
    // Animals need plausible, not perfect, avoidance: few velocity samples.
    struct Preset {
        unsigned char divs, rings, depth;
    };
    const Preset presets[3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}};
    for (int i = 0; i < 3; ++i) {
        dtObstacleAvoidanceParams p{};
        p.velBias = 0.4f;
        p.weightDesVel = 2.0f;
        p.weightCurVel = 0.75f;
        p.weightSide = 0.75f;
        p.weightToi = 2.5f;
        p.horizTime = 2.5f;
        p.gridSize = 33;
        p.adaptiveDivs = presets[i].divs;
        p.adaptiveRings = presets[i].rings;
        p.adaptiveDepth = presets[i].depth;
        m_crowd->setObstacleAvoidanceParams(i, &p);
    }
    return true;
}

dtCrowdAgentParams DetourNavigation::crowdParams(const Agent& a, float maxSpeed) const {
    const NavAgentParams& p = a.params;
    dtCrowdAgentParams ap{};
    ap.radius = std::isfinite(p.radius) ? std::clamp(p.radius, 0.05f, 20.0f) : 0.5f;
    ap.height = std::isfinite(p.height) ? std::clamp(p.height, 0.1f, 50.0f) : 2.0f;
    ap.maxAcceleration = std::isfinite(p.acceleration) ? std::max(p.acceleration, 0.0f) : 8.0f;
    ap.maxSpeed = maxSpeed;
    ap.pathOptimizationRange = ap.radius * 30;
    ap.separationWeight = 2.0f;
    ap.queryFilterType = 0;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    switch (p.avoidance) {
        case NavAvoidance::None:
            ap.collisionQueryRange = ap.radius * 4;
            break;
        case NavAvoidance::Low:
            ap.collisionQueryRange = ap.radius * 6;
            ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            ap.obstacleAvoidanceType = 0;
            break;
        case NavAvoidance::Medium:
            ap.collisionQueryRange = ap.radius * 8;
            ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS;
            ap.obstacleAvoidanceType = 1;
            break;
        case NavAvoidance::High:
            ap.collisionQueryRange = ap.radius * 12;
            ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS;
            ap.obstacleAvoidanceType = 2;
            break;
    }
    return ap;
}

bool DetourNavigation::findPoly(Vec3 p, Vec3 halfExtents, dtPolyRef& ref, Vec3& nearest) const {
    ref = 0;
    if (!m_query || !finite(p)) return false;
    float c[3], e[3], out[3];
    fromVec(p, c);
    fromVec(halfExtents, e);
    // Success with ref 0 means nothing was inside the box.
    if (dtStatusFailed(m_query->findNearestPoly(c, e, &m_filter, &ref, out)) || !ref) return false;
    nearest = toVec(out);
    return true;
}

bool DetourNavigation::placeInCrowd(size_t slot, Vec3 position) {
    Agent& a = m_agents[slot];
    a.position = position;
    if (!m_crowd) return false;
    dtPolyRef ref;
    Vec3 snapped;
    if (!findPoly(position, m_extents, ref, snapped)) return false;
    float pos[3];
    fromVec(snapped, pos);
    dtCrowdAgentParams ap = crowdParams(a, std::max(a.params.speed, 0.0f));
    int idx = m_crowd->addAgent(pos, &ap);
    if (idx < 0) {
        // Full: a crowd twice the size takes every agent over, replanning their paths.
        std::vector<std::pair<size_t, Vec3>> moved;
        for (size_t s = 0; s < m_agents.size(); ++s)
            if (const dtCrowdAgent* ag = crowdAgent(m_agents[s])) moved.push_back({s, toVec(ag->npos)});
        if (!makeCrowd(m_crowdCapacity * 2)) return false;
        for (auto& [s, p] : moved) {
            Agent& m = m_agents[s];
            m.crowdIdx = -1;
            m.appliedSpeed = -1;
            float mp[3];
            fromVec(p, mp);
            dtCrowdAgentParams mparams = crowdParams(m, std::max(m.params.speed, 0.0f));
            m.crowdIdx = m_crowd->addAgent(mp, &mparams);
            if (m.crowdIdx >= 0) {
                m_crowdSlot[size_t(m.crowdIdx)] = int(s);
                if (m.hasPath && !planPath(m)) m.stale = true;
            }
        }
        idx = m_crowd->addAgent(pos, &ap);
        if (idx < 0) return false;
    }
    a.crowdIdx = idx;
    a.appliedSpeed = ap.maxSpeed;
    m_crowdSlot[size_t(idx)] = int(slot);
    return true;
}

void DetourNavigation::leaveCrowd(Agent& a) {
    if (const dtCrowdAgent* ag = crowdAgent(a)) {
        a.position = toVec(ag->npos);
        m_crowd->removeAgent(a.crowdIdx);
        m_crowdSlot[size_t(a.crowdIdx)] = -1;
    }
    a.crowdIdx = -1;
}

// Plans the whole path with one A* search and installs it in the agent, bypassing the crowd's
// throttled planner (100 iterations per update for everyone): every agent has its full path at
// once. The crowd's corridor holds 256 polygons, so longer paths keep the rest in the tail.
bool DetourNavigation::planPath(Agent& a) {
    dtCrowdAgent* ag = a.crowdIdx >= 0 ? m_crowd->getEditableAgent(a.crowdIdx) : nullptr;
    if (!ag || !ag->active) return false;
    dtPolyRef start = ag->corridor.getFirstPoly();
    if (!start || !a.targetRef) return false;
    float tgt[3];
    fromVec(a.target, tgt);
    int n = 0;
    dtStatus st = m_query->findPath(start, a.targetRef, ag->npos, tgt, &m_filter, m_pathBuf.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n <= 0) return false;
    a.partial = m_pathBuf[size_t(n - 1)] != a.targetRef;
    a.end = a.target;
    if (a.partial) {
        float closest[3];
        if (dtStatusSucceed(m_query->closestPointOnPoly(m_pathBuf[size_t(n - 1)], tgt, closest, nullptr)))
            a.end = toVec(closest);
    }
    a.tail.clear();
    installCorridor(a, ag, m_pathBuf.data(), n);
    return true;
}

void DetourNavigation::installCorridor(Agent& a, dtCrowdAgent* ag, const dtPolyRef* path, int n) {
    int m = std::min(n, kCorridorPolys);
    a.tail.assign(path + m, path + n);
    float segEnd[3];
    fromVec(a.end, segEnd);
    if (!a.tail.empty()) {
        float fin[3];
        fromVec(a.end, fin);
        if (dtStatusFailed(m_query->closestPointOnPoly(path[m - 1], fin, segEnd, nullptr))) fromVec(a.end, segEnd);
    }
    ag->corridor.setCorridor(segEnd, path, m);
    // The corridor's last polygon is the crowd's target, so it never asks its own planner again.
    ag->targetRef = path[m - 1];
    dtVcopy(ag->targetPos, segEnd);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->partial = false;
    a.hasPath = true;
    a.stale = false;
    a.arrived = false;
    invalidate(a);
}

void DetourNavigation::refillCorridor(Agent& a, dtCrowdAgent* ag) {
    const int have = ag->corridor.getPathCount();
    if (a.tail.empty() || have >= kRefillBelow || have <= 0) return;
    // Crowd steering never changes the corridor's last polygon, so the tail still follows it.
    std::vector<dtPolyRef> joined(ag->corridor.getPath(), ag->corridor.getPath() + have);
    std::vector<dtPolyRef> rest;
    rest.swap(a.tail);
    joined.insert(joined.end(), rest.begin(), rest.end());
    installCorridor(a, ag, joined.data(), int(joined.size()));
}

// --- agents ----------------------------------------------------------------------------------

NavAgentId DetourNavigation::addAgent(Vec3 position, const NavAgentParams& params, float heading) {
    if (!finite(position)) {
        Log::error("Navigation: agent position is not finite; placed at the origin");
        position = {};
    }
    size_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = m_agents.size();
        m_agents.emplace_back();
    }
    Agent& a = m_agents[slot];
    a = Agent{};
    a.id = m_nextId++;
    a.params = sanitizeParams(params);
    a.heading = std::isfinite(heading) ? heading : 0.0f;
    m_slotOf[a.id] = slot;
    placeInCrowd(slot, position);
    return NavAgentId{m_agents[slot].id};
}

void DetourNavigation::removeAgent(NavAgentId id) {
    auto it = m_slotOf.find(id.value);
    if (it == m_slotOf.end()) return;
    Agent& a = m_agents[it->second];
    leaveCrowd(a);
    a = Agent{};
    m_freeSlots.push_back(it->second);
    m_slotOf.erase(it);
}

void DetourNavigation::setAgentParams(NavAgentId id, const NavAgentParams& params) {
    Agent* a = find(id);
    if (!a) return;
    a->params = sanitizeParams(params);
    if (a->crowdIdx >= 0) {
        // A braking agent keeps its lower cap until the next update works it out again.
        float speed = a->appliedSpeed >= 0 ? std::min(a->appliedSpeed, a->params.speed) : a->params.speed;
        dtCrowdAgentParams ap = crowdParams(*a, speed);
        m_crowd->updateAgentParameters(a->crowdIdx, &ap);
        a->appliedSpeed = ap.maxSpeed;
    }
    invalidate(*a);
}

void DetourNavigation::setAgentEnabled(NavAgentId id, bool enabled) {
    auto it = m_slotOf.find(id.value);
    if (it == m_slotOf.end()) return;
    Agent& a = m_agents[it->second];
    if (a.enabled == enabled) return;
    a.enabled = enabled;
    a.hasPath = false;
    a.tail.clear();
    if (enabled)
        placeInCrowd(it->second, a.position);
    else
        leaveCrowd(a);
}

bool DetourNavigation::setDestination(NavAgentId id, Vec3 destination) {
    Agent* a = find(id);
    if (!a) return false;
    auto refuse = [&](const std::string& why) {
        if (!a->warned) Log::warning("Navigation: agent " + std::to_string(a->id) + " " + why + "; destination ignored");
        a->warned = true;
        return false;
    };
    if (!a->enabled) return refuse("is disabled");
    dtCrowdAgent* ag = a->crowdIdx >= 0 ? m_crowd->getEditableAgent(a->crowdIdx) : nullptr;
    if (!ag) return refuse("is not on the navigation mesh");
    dtPolyRef ref;
    Vec3 snapped;
    if (!findPoly(destination, m_extents, ref, snapped)) return refuse("was sent off the navigation mesh");
    a->warned = false;

    // A small move of a target the agent already walks to slides the corridor's end instead of
    // planning again: chasing scripts set a destination every frame.
    if (a->hasPath && a->tail.empty() && !a->partial && distance(snapped, a->target) < 1.0f) {
        float np[3];
        fromVec(snapped, np);
        if (ag->corridor.moveTargetPosition(np, m_query.get(), &m_filter)) {
            const float* t = ag->corridor.getTarget();
            if (dtVdist2DSqr(t, np) < 1e-4f) {
                a->target = a->end = toVec(t);
                a->targetRef = ag->corridor.getLastPoly();
                ag->targetRef = a->targetRef;
                dtVcopy(ag->targetPos, t);
                a->arrived = false;
                invalidate(*a);
                return true;
            }
        }
    }
    a->target = snapped;
    a->targetRef = ref;
    if (!planPath(*a)) {
        a->stale = true;
        return refuse("found no path");
    }
    return true;
}

void DetourNavigation::resetPath(NavAgentId id) {
    Agent* a = find(id);
    if (!a) return;
    a->hasPath = false;
    a->tail.clear();
    a->arrived = false;
    if (a->crowdIdx >= 0) m_crowd->resetMoveTarget(a->crowdIdx);
    invalidate(*a);
}

bool DetourNavigation::warp(NavAgentId id, Vec3 position) {
    auto it = m_slotOf.find(id.value);
    if (it == m_slotOf.end() || !finite(position)) return false;
    Agent& a = m_agents[it->second];
    a.hasPath = false;
    a.tail.clear();
    invalidate(a);
    if (!a.enabled) {
        a.position = position;
        return true;
    }
    leaveCrowd(a);
    return placeInCrowd(it->second, position);
}

NavAgentState DetourNavigation::agentState(NavAgentId id) const {
    NavAgentState s;
    const Agent* a = find(id);
    if (!a) return s;
    s.valid = true;
    s.enabled = a->enabled;
    s.stopped = a->stopped;
    s.heading = a->heading;
    const dtCrowdAgent* ag = crowdAgent(*a);
    if (!ag) {
        s.position = s.steeringTarget = s.destination = a->position;
        return s;
    }
    s.onMesh = ag->state != DT_CROWDAGENT_STATE_INVALID;
    s.position = toVec(ag->npos);
    s.velocity = toVec(ag->vel);
    s.desiredVelocity = toVec(ag->dvel);
    s.hasPath = a->hasPath;
    s.pathStale = a->stale;
    s.pathStatus = !a->hasPath ? NavPathStatus::Invalid : a->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    s.destination = a->hasPath ? a->target : s.position;
    s.steeringTarget = a->hasPath && ag->ncorners > 0 ? toVec(ag->cornerVerts) : s.destination;
    return s;
}

// Walks the straight path along corridor + tail. Returns its length and, when asked, the corners.
float DetourNavigation::computeRemaining(const Agent& a, std::vector<Vec3>* corners) const {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || !a.hasPath) return 0;
    m_joinBuf.assign(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
    m_joinBuf.insert(m_joinBuf.end(), a.tail.begin(), a.tail.end());
    if (m_joinBuf.empty()) return 0;
    float endPos[3];
    fromVec(a.end, endPos);
    int count = 0;
    dtStatus st = m_query->findStraightPath(ag->npos, endPos, m_joinBuf.data(), int(m_joinBuf.size()),
                                            m_straightBuf.data(), nullptr, nullptr, &count, kMaxStraight);
    if (dtStatusFailed(st) || count <= 0) {
        if (corners) *corners = {toVec(ag->npos), a.end};
        return distance(toVec(ag->npos), a.end);
    }
    float sum = 0;
    Vec3 prev = toVec(ag->npos);
    if (corners) corners->assign(1, prev);
    for (int i = 0; i < count; ++i) {
        Vec3 c = toVec(&m_straightBuf[size_t(i) * 3]);
        sum += distance(prev, c);
        if (corners && (i > 0 || distance(c, prev) > 1e-4f)) corners->push_back(c);
        prev = c;
    }
    // A path longer than the corner buffer ends in a straight line to the end.
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
        sum += distance(prev, a.end);
        if (corners) corners->push_back(a.end);
    }
    return sum;
}

float DetourNavigation::remainingDistance(NavAgentId id) const {
    const Agent* a = find(id);
    if (!a || !a->hasPath || !crowdAgent(*a)) return 0;
    if (a->remainingStamp == m_stamp) return a->remaining;
    float d = computeRemaining(*a, nullptr);
    if (a->arrived && d <= kArriveEpsilon) d = 0;
    a->remaining = d;
    a->remainingStamp = m_stamp;
    return d;
}

NavPath DetourNavigation::agentPath(NavAgentId id) const {
    NavPath p;
    const Agent* a = find(id);
    if (!a || !a->hasPath || !crowdAgent(*a)) return p;
    computeRemaining(*a, &p.corners);
    p.status = a->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return p;
}

void DetourNavigation::update(float dt) {
    if (!(dt > 0) || !std::isfinite(dt) || !m_crowd) return;
    ++m_stamp;
    // Speed caps first: held agents and arrivals brake, the rest brake early enough to stop at
    // their stopping distance.
    for (Agent& a : m_agents) {
        const dtCrowdAgent* ag = crowdAgent(a);
        if (!ag) continue;
        float speed = std::max(std::isfinite(a.params.speed) ? a.params.speed : 0.0f, 0.0f);
        if (a.stopped || a.arrived || !a.hasPath) {
            speed = 0;
        } else if (a.tail.empty() && ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            float rem = dtVdist(ag->npos, ag->cornerVerts);
            for (int k = 1; k < ag->ncorners; ++k) rem += dtVdist(&ag->cornerVerts[(k - 1) * 3], &ag->cornerVerts[k * 3]);
            float left = rem - std::max(a.params.stoppingDistance, 0.0f);
            float accel = std::max(a.params.acceleration, 0.1f);
            // The floor keeps it creeping until it is inside the stopping distance.
            if (a.params.stoppingDistance > kArriveEpsilon)
                speed = std::min(speed, std::max(std::sqrt(2 * accel * std::max(left, 0.0f)), kCreepSpeed));
        }
        if (speed != a.appliedSpeed) {
            dtCrowdAgentParams ap = crowdParams(a, speed);
            m_crowd->updateAgentParameters(a.crowdIdx, &ap);
            a.appliedSpeed = speed;
        }
    }

    m_crowd->update(dt, nullptr);

    for (Agent& a : m_agents) {
        if (a.crowdIdx < 0) continue;
        dtCrowdAgent* ag = m_crowd->getEditableAgent(a.crowdIdx);
        a.heading = navTurnHeading(a.heading, toVec(ag->vel), a.params.angularSpeed, dt);
        if (!a.hasPath) continue;
        refillCorridor(a, ag);
        // Should the crowd have asked its own planner for a new path, plan it in full now.
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
            if (!planPath(a)) a.stale = true;
            continue;
        }
        float stop = std::max(a.params.stoppingDistance, kArriveEpsilon);
        float rem;
        bool endInSight = a.tail.empty() && (ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END));
        if (endInSight) {
            rem = ag->ncorners ? dtVdist(ag->npos, ag->cornerVerts) : 0.0f;
            for (int k = 1; k < ag->ncorners; ++k) rem += dtVdist(&ag->cornerVerts[(k - 1) * 3], &ag->cornerVerts[k * 3]);
        } else {
            rem = 0;
            if (ag->ncorners) rem = dtVdist(ag->npos, ag->cornerVerts);
            for (int k = 1; k < ag->ncorners; ++k) rem += dtVdist(&ag->cornerVerts[(k - 1) * 3], &ag->cornerVerts[k * 3]);
            if (rem <= stop) rem = computeRemaining(a, nullptr);  // long stopping distance: look further
        }
        if (!a.arrived && rem <= stop)
            a.arrived = true;
        else if (a.arrived && rem > stop + kRearriveHysteresis)
            a.arrived = false;
    }
}

// --- queries ---------------------------------------------------------------------------------

bool DetourNavigation::calculatePath(Vec3 from, Vec3 to, NavPath& out) const {
    out.corners.clear();
    out.status = NavPathStatus::Invalid;
    dtPolyRef startRef, endRef;
    Vec3 s, e;
    if (!findPoly(from, m_extents, startRef, s) || !findPoly(to, m_extents, endRef, e)) return false;
    std::vector<dtPolyRef> path(kMaxPathPolys);
    int n = 0;
    float sp[3], ep[3];
    fromVec(s, sp);
    fromVec(e, ep);
    if (dtStatusFailed(m_query->findPath(startRef, endRef, sp, ep, &m_filter, path.data(), &n, kMaxPathPolys)) || n <= 0)
        return false;
    bool partial = path[size_t(n - 1)] != endRef;
    if (partial) m_query->closestPointOnPoly(path[size_t(n - 1)], ep, ep, nullptr);
    int count = 0;
    dtStatus st = m_query->findStraightPath(sp, ep, path.data(), n, m_straightBuf.data(), nullptr, nullptr, &count,
                                            kMaxStraight);
    if (dtStatusFailed(st) || count <= 0) return false;
    for (int i = 0; i < count; ++i) out.corners.push_back(toVec(&m_straightBuf[size_t(i) * 3]));
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) out.corners.push_back(toVec(ep));
    out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

bool DetourNavigation::samplePosition(Vec3 p, float maxDistance, NavHit& out) const {
    if (!(maxDistance > 0) || !std::isfinite(maxDistance)) return false;
    dtPolyRef ref;
    Vec3 nearest;
    if (!findPoly(p, {maxDistance, maxDistance, maxDistance}, ref, nearest)) return false;
    float d = distance(p, nearest);
    if (d > maxDistance) return false;
    out = {nearest, d};
    return true;
}

bool DetourNavigation::nearestPoint(Vec3 p, Vec3 halfExtents, Vec3& out) const {
    if (!finite(halfExtents) || halfExtents.x <= 0 || halfExtents.y <= 0 || halfExtents.z <= 0) return false;
    dtPolyRef ref;
    return findPoly(p, halfExtents, ref, out);
}

bool DetourNavigation::randomPoint(Vec3& out) {
    if (!m_query) return false;
    tRandom = &m_rng;
    dtPolyRef ref = 0;
    float pt[3];
    dtStatus st = m_query->findRandomPoint(&m_filter, randomUnit, &ref, pt);
    tRandom = nullptr;
    if (dtStatusFailed(st) || !ref) return false;
    out = toVec(pt);
    return true;
}

bool DetourNavigation::randomPointAround(Vec3 centre, float radius, Vec3& out) {
    if (!(radius > 0) || !std::isfinite(radius)) return false;
    dtPolyRef start;
    Vec3 s;
    if (!findPoly(centre, m_extents, start, s)) return false;
    float c[3], pt[3];
    fromVec(s, c);
    tRandom = &m_rng;
    // The search picks whole polygons touched by the circle, and polygons can be large: keep
    // the first draw that really lies inside it.
    bool found = false;
    for (int attempt = 0; attempt < 16 && !found; ++attempt) {
        dtPolyRef ref = 0;
        dtStatus st = m_query->findRandomPointAroundCircle(start, c, radius, &m_filter, randomUnit, &ref, pt);
        if (dtStatusFailed(st) || !ref) break;
        found = dtVdist2DSqr(pt, c) <= radius * radius;
    }
    if (!found) {
        // Fall back to the mesh point nearest a random spot of the disc.
        float r = radius * std::sqrt(randomUnit()), a = randomUnit() * 6.2831853f;
        dtPolyRef ref;
        Vec3 near;
        if (findPoly(s + Vec3{std::cos(a) * r, 0, std::sin(a) * r}, m_extents, ref, near)) {
            fromVec(near, pt);
            found = true;
        }
    }
    tRandom = nullptr;
    if (found) out = toVec(pt);
    return found;
}

}  // namespace

std::unique_ptr<NavigationServer> createDetourNavigation() { return std::make_unique<DetourNavigation>(); }

}  // namespace ws
