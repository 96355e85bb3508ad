#include "engine/backends/DetourNavigation.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/RecastNavBuilder.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/navigation/NavBlob.h"

namespace ws {
namespace {

// ---------------------------------------------------------------------------------------------
// Constants

constexpr int kQueryNodes = 16384;          // A* node pool of the planning query
constexpr int kMaxPathPolys = 8192;         // longest planned corridor, polygons
constexpr int kCorridorPolys = 240;         // the crowd's corridors hold 256; keep room for merges
constexpr int kRefillBelow = 48;            // top the corridor up from the tail below this
constexpr int kMaxStraight = 512;           // corners of a reported path
constexpr float kArriveEpsilon = 0.1f;      // metres: this close counts as there
constexpr float kRearriveHysteresis = 0.25f;
constexpr float kCreepSpeed = 0.3f;         // m/s: slowest approach while braking for a stop
constexpr int kInitialCrowd = 256;
// Planning budget: A* iterations (polygons expanded) per update, shared by every agent. A herd
// retargeting at once is planned over a few updates instead of in one long frame.
constexpr int kPlanIterationsPerUpdate = 6000;
constexpr int kSnapCost = 40;               // a destination's nearest-polygon search, in iterations
constexpr int kLowDetailEvery = 4;          // a low-detail agent settles on the mesh every 4th update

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

// Puts each polygon's largest detail triangles first. Every update the crowd finds each agent's
// height by walking its polygon's triangles until one holds the agent, and a big polygon on
// hilly ground carries a couple of hundred: agents not yet seen (see frontTriangle) stop sooner.
void sortDetailTriangles(const dtMeshTile& tile) {
    // The tile's bytes were allocated here and handed to the mesh; only the order changes.
    auto* tris = const_cast<unsigned char*>(tile.detailTris);
    struct Tri {
        float area;
        std::array<unsigned char, 4> bytes;
    };
    std::vector<Tri> buf;
    for (int i = 0; i < tile.header->detailMeshCount; ++i) {
        const dtPoly& poly = tile.polys[i];
        const dtPolyDetail& pd = tile.detailMeshes[i];
        if (pd.triCount < 4) continue;
        buf.clear();
        for (unsigned int j = 0; j < pd.triCount; ++j) {
            const unsigned char* t = &tris[(pd.triBase + j) * 4];
            const float* v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = t[k] < poly.vertCount ? &tile.verts[poly.verts[t[k]] * 3]
                                             : &tile.detailVerts[(pd.vertBase + (t[k] - poly.vertCount)) * 3];
            buf.push_back({std::abs(dtTriArea2D(v[0], v[1], v[2])), {t[0], t[1], t[2], t[3]}});
        }
        std::stable_sort(buf.begin(), buf.end(), [](const Tri& a, const Tri& b) { return a.area > b.area; });
        for (unsigned int j = 0; j < pd.triCount; ++j) std::memcpy(&tris[(pd.triBase + j) * 4], buf[j].bytes.data(), 4);
    }
}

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
// The server


class DetourNavigation final : public NavigationServer {
public:
    ~DetourNavigation() override {
        m_crowd.reset();
        m_query.reset();
        m_planQuery.reset();
        m_nav.reset();
    }

    NavBakeResult bake(const NavBakeInputs& inputs, const NavBakeSettings& settings, const std::string& cacheFolder,
                       const std::string& shippedFolder) override;
    void clear() override {
        m_agents.clear();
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
    bool isAgent(NavAgentId id) const override { return m_agents.contains(id); }
    int agentCount() const override { return int(m_agents.size()); }
    size_t agentCapacity() const override { return m_agents.capacity(); }
    void setAgentParams(NavAgentId id, const NavAgentParams& params) override;
    NavAgentParams agentParams(NavAgentId id) const override {
        const Agent* a = m_agents.get(id);
        return a ? a->params : NavAgentParams{};
    }
    void setAgentEnabled(NavAgentId id, bool enabled) override;
    bool setDestination(NavAgentId id, Vec3 destination) override;
    void resetPath(NavAgentId id) override;
    void setStopped(NavAgentId id, bool stopped) override {
        if (Agent* a = m_agents.get(id)) a->stopped = stopped;
    }
    bool warp(NavAgentId id, Vec3 position) override;
    void setHeading(NavAgentId id, float heading) override {
        if (Agent* a = m_agents.get(id)) a->heading = std::isfinite(heading) ? heading : 0.0f;
    }
    NavAgentState agentState(NavAgentId id) const override;
    NavAgentPose agentPose(NavAgentId id) const override {
        const Agent* a = m_agents.get(id);
        if (!a) return {};
        const dtCrowdAgent* ag = crowdAgent(*a);
        if (!ag) return {false, a->position, a->heading};
        return {ag->state != DT_CROWDAGENT_STATE_INVALID, toVec(ag->npos), a->heading};
    }
    float remainingDistance(NavAgentId id) const override;
    NavPath agentPath(NavAgentId id) const override;
    void update(float dt) override;

private:
    struct Agent {
        NavAgentParams params;
        bool enabled = true;
        int crowdIdx = -1;               // -1: not in the crowd (disabled, off the mesh, no mesh)
        Vec3 position{};                 // where it stands when not in the crowd
        float heading = 0;
        bool hasPath = false, stopped = false, arrived = false, stale = false, partial = false;
        bool pending = false;            // waits in the planning queue for its path to `target`
        bool unsnapped = false;          // `asked` is not yet found on the mesh
        Vec3 asked{};                    // a destination waiting to be found on the mesh
        bool warned = false;
        uint32_t request = 0;            // bumped by every new target, so a finished search can tell it is old
        Vec3 target{};                   // requested destination on the mesh
        dtPolyRef targetRef = 0;
        Vec3 end{};                      // where the path ends (target, or nearest reachable point)
        std::vector<dtPolyRef> tail;     // polygons beyond the crowd's corridor
        float appliedSpeed = -1;         // max speed last given to the crowd
        bool appliedAvoid = true;        // whether the crowd was last told to steer it round others
        bool alone = false;              // nobody and no wall was within its query range at its last step
        mutable uint64_t remainingStamp = 0;
        mutable float remaining = 0;
        dtPolyRef triPoly = 0;           // the polygon whose detail triangle `tri` last held the agent
        uint32_t tri = 0;                // that triangle's bytes
        mutable dtPolyRef endPoly = 0;   // `end` as its polygon's nearest point, `endOnPoly`
        mutable Vec3 endFrom{};
        mutable Vec3 endOnPoly{};
        // At rest after its last crowd step: it ended where it began, without velocity. Cleared by
        // anything that changes its path, place or settings (see invalidate).
        bool still = false;
        bool idle = false;               // this update left it as it was (sat out, or low detail at rest)
        Vec3 stepFrom{};                 // where it stood before this crowd step
    };
    // The one A* search under way, sliced over updates when the budget runs out.
    struct Search {
        NavAgentId agent;
        uint32_t request = 0;
        dtPolyRef start = 0;
    };

    const dtCrowdAgent* crowdAgent(const Agent& a) const {
        return a.crowdIdx >= 0 && m_crowd ? m_crowd->getAgent(a.crowdIdx) : nullptr;
    }

    bool installBlob(const NavBlob& blob, NavBakeResult& r);
    bool makeCrowd(int capacity);
    dtCrowdAgentParams crowdParams(const Agent& a, float maxSpeed, bool avoid = true) const;
    bool placeInCrowd(Agent& a, Vec3 position);
    void leaveCrowd(Agent& a);
    bool findPoly(Vec3 p, Vec3 halfExtents, dtPolyRef& ref, Vec3& nearest) const;
    void requestPath(NavAgentId id, Agent& a);
    void cancelPlan(Agent& a);
    void servePlans();
    bool finishSearch(Agent& a);
    void installPath(Agent& a, dtCrowdAgent* ag, int n);
    void installCorridor(Agent& a, dtCrowdAgent* ag, const dtPolyRef* path, int n);
    void refillCorridor(Agent& a, dtCrowdAgent* ag);
    bool stepLowDetail(Agent& a, dtCrowdAgent* ag, float dt, bool settle);
    void findCorners(dtCrowdAgent* ag);
    float computeRemaining(const Agent& a, std::vector<Vec3>* corners) const;
    bool lengthInPolygon(const Agent& a, const dtCrowdAgent* ag, float& length) const;
    void frontTriangle(Agent& a, const dtCrowdAgent* ag);
    // Its path, place or settings changed: the remaining distance is worked out again, and it
    // takes the next crowd step in full.
    void invalidate(Agent& a) {
        a.remainingStamp = 0;
        a.still = false;
    }
    bool sitsOut(const Agent& a, const dtCrowdAgent* ag);
    void afterCrowdStep(NavAgentId id, Agent& a, dtCrowdAgent* ag, float dt);

    std::unique_ptr<dtNavMesh, NavMeshDeleter> m_nav;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> m_query;      // queries and corridors
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> m_planQuery;  // the sliced planner's own
    std::unique_ptr<dtCrowd, CrowdDeleter> m_crowd;
    int m_crowdCapacity = 0;
    float m_maxAgentRadius = 1.0f;
    dtQueryFilter m_filter;
    Vec3 m_extents{2, 8, 2};
    SlotTable<NavAgentTag, Agent> m_agents;
    std::deque<NavAgentId> m_planQueue;  // agents waiting for a path, oldest first
    Search m_search;
    int m_budget = kPlanIterationsPerUpdate;  // A* iterations left until the next update
    std::vector<Agent*> m_lowDetail;          // hidden from the crowd during this update
    std::vector<Agent*> m_sitting;            // at rest: seen by the crowd, not stepped (see sitsOut)
    std::vector<Agent*> m_stepping;           // stepped by the crowd
    std::vector<uint8_t> m_nudged;            // by crowd slot: a walker came close to it, at rest
    uint64_t m_stamp = 1;                     // bumped by every update
    std::vector<dtPolyRef> m_pathBuf = std::vector<dtPolyRef>(kMaxPathPolys);
    mutable std::vector<dtPolyRef> m_joinBuf;
    mutable std::vector<float> m_straightBuf = std::vector<float>(kMaxStraight * 3);
    std::mt19937 m_rng{1u};
};

// --- bake ------------------------------------------------------------------------------------

NavBakeResult DetourNavigation::bake(const NavBakeInputs& in, const NavBakeSettings& settings,
                                     const std::string& cacheFolder, const std::string& shippedFolder) {
    auto t0 = std::chrono::steady_clock::now();
    NavBakeResult r;
    auto finish = [&]() {
        r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return r;
    };
    dropMesh();
    if (!RecastNavBuilder::check(in)) return finish();
    const RecastNavBuilder builder(settings);
    const uint64_t hash = builder.inputHash(in);

    // A blob shipped with the content wins; then one this machine baked before; then a bake.
    NavBlob blob;
    const std::string name = NavBlob::fileName(hash);
    if (!shippedFolder.empty()) {
        std::string shipped = (std::filesystem::path(shippedFolder) / name).string();
        if (NavBlob::load(shipped, hash, blob)) {
            r.cacheFile = shipped;
            r.fromCache = r.shipped = true;
        }
    }
    if (!r.fromCache && !cacheFolder.empty()) {
        r.cacheFile = (std::filesystem::path(cacheFolder) / name).string();
        r.fromCache = NavBlob::load(r.cacheFile, hash, blob);
    }
    if (!r.fromCache) {
        if (!builder.build(in, blob)) return finish();
        if (!r.cacheFile.empty()) blob.save(r.cacheFile);
    }
    m_maxAgentRadius = std::max(1.0f, builder.settings().agentRadius * 2);
    r.ok = installBlob(blob, r);
    if (!r.ok) dropMesh();
    return finish();
}

bool DetourNavigation::installBlob(const NavBlob& blob, NavBakeResult& r) {
    int maxPolys = 1;
    for (const NavBlobTile& t : blob.tiles) {
        dtMeshHeader header;
        if (t.data.size() < sizeof(dtMeshHeader)) {
            Log::error("Navigation: tile data is not valid");
            return false;
        }
        std::memcpy(&header, t.data.data(), sizeof header);
        if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
            Log::error("Navigation: tile data is not valid");
            return false;
        }
        maxPolys = std::max(maxPolys, header.polyCount);
    }
    const int tileBits = bitsFor(unsigned(blob.tilesX * blob.tilesZ));
    const int polyBits = bitsFor(unsigned(maxPolys));
    // 32-bit polygon refs keep at least 10 bits of salt.
    if (tileBits + polyBits > 22) {
        Log::error("Navigation: " + std::to_string(blob.tilesX * blob.tilesZ) + " tiles of up to " +
                   std::to_string(maxPolys) + " polygons do not fit 32-bit polygon ids; change the tile size");
        return false;
    }
    dtNavMeshParams params{};
    std::memcpy(params.orig, blob.origin, sizeof params.orig);
    params.tileWidth = blob.tileWidth;
    params.tileHeight = blob.tileWidth;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    m_nav.reset(dtAllocNavMesh());
    if (!m_nav || dtStatusFailed(m_nav->init(&params))) {
        Log::error("Navigation: the mesh could not be set up");
        return false;
    }
    for (const NavBlobTile& t : blob.tiles) {
        const int size = int(t.data.size());
        // The mesh keeps and frees the tile's bytes, so they must come from its allocator.
        auto* data = static_cast<unsigned char*>(dtAlloc(t.data.size(), DT_ALLOC_PERM));
        if (!data) {
            Log::error("Navigation: out of memory for tile data");
            return false;
        }
        std::memcpy(data, t.data.data(), t.data.size());
        r.dataBytes += t.data.size();
        r.polygons += reinterpret_cast<const dtMeshHeader*>(data)->polyCount;
        if (dtStatusFailed(m_nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            Log::error("Navigation: tile " + std::to_string(t.x) + "," + std::to_string(t.z) + " was refused");
            return false;
        }
        if (const dtMeshTile* tile = m_nav->getTileAt(t.x, t.z, 0)) sortDetailTriangles(*tile);
        ++r.tiles;
    }
    m_query.reset(dtAllocNavMeshQuery());
    m_planQuery.reset(dtAllocNavMeshQuery());
    if (!m_query || dtStatusFailed(m_query->init(m_nav.get(), kQueryNodes)) || !m_planQuery ||
        dtStatusFailed(m_planQuery->init(m_nav.get(), kQueryNodes))) {
        Log::error("Navigation: the query could not be set up");
        return false;
    }
    if (!makeCrowd(std::max(kInitialCrowd, m_crowdCapacity))) return false;
    // Agents that existed before the bake stand on the new mesh without a path.
    m_agents.forEach([&](NavAgentId, Agent& a) {
        cancelPlan(a);
        a.hasPath = false;
        a.tail.clear();
        a.crowdIdx = -1;
        if (a.enabled) placeInCrowd(a, a.position);
    });
    return true;
}

void DetourNavigation::dropMesh() {
    m_agents.forEach([&](NavAgentId, Agent& a) {
        if (const dtCrowdAgent* ag = crowdAgent(a)) a.position = toVec(ag->npos);
        cancelPlan(a);
        a.crowdIdx = -1;
        a.hasPath = false;
        a.tail.clear();
    });
    m_planQueue.clear();
    m_search = {};
    m_crowd.reset();
    m_query.reset();
    m_planQuery.reset();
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
    m_nudged.assign(size_t(capacity), 0);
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

// `avoid` false leaves the velocity sampling out whatever the avoidance quality.
dtCrowdAgentParams DetourNavigation::crowdParams(const Agent& a, float maxSpeed, bool avoid) const {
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
    if (!avoid) ap.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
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

bool DetourNavigation::placeInCrowd(Agent& a, Vec3 position) {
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
        // Full: a crowd twice the size takes every agent over; their paths are planned again.
        std::vector<std::pair<NavAgentId, Vec3>> moved;
        m_agents.forEach([&](NavAgentId id, Agent& m) {
            if (const dtCrowdAgent* ag = crowdAgent(m)) moved.push_back({id, toVec(ag->npos)});
        });
        if (!makeCrowd(m_crowdCapacity * 2)) return false;
        m_search = {};
        std::vector<NavAgentId> replan;
        for (auto& [id, p] : moved) {
            Agent& m = *m_agents.get(id);
            m.appliedSpeed = -1;
            m.appliedAvoid = true;
            m.alone = false;
            float mp[3];
            fromVec(p, mp);
            dtCrowdAgentParams mparams = crowdParams(m, std::max(m.params.speed, 0.0f));
            m.crowdIdx = m_crowd->addAgent(mp, &mparams);
            m.still = false;
            if (m.crowdIdx >= 0 && (m.hasPath || m.pending)) replan.push_back(id);
        }
        idx = m_crowd->addAgent(pos, &ap);
        for (NavAgentId id : replan) {
            Agent& m = *m_agents.get(id);
            m.hasPath = m.pending = false;
            m.tail.clear();
            requestPath(id, m);
        }
        if (idx < 0) return false;
    }
    a.crowdIdx = idx;
    a.still = a.alone = false;
    a.appliedAvoid = true;
    m_nudged[size_t(idx)] = 0;
    a.appliedSpeed = ap.maxSpeed;
    return true;
}

void DetourNavigation::leaveCrowd(Agent& a) {
    if (const dtCrowdAgent* ag = crowdAgent(a)) {
        a.position = toVec(ag->npos);
        m_crowd->removeAgent(a.crowdIdx);
    }
    cancelPlan(a);
    a.crowdIdx = -1;
}

// --- planning --------------------------------------------------------------------------------
// One sliced A* search at a time, in the order asked, within a budget of iterations per update;
// every path is planned whole (the crowd's own throttled planner is bypassed). The crowd's
// corridor holds 256 polygons, so longer paths keep the rest in the tail.

void DetourNavigation::requestPath(NavAgentId id, Agent& a) {
    ++a.request;
    if (!a.pending) {
        a.pending = true;
        m_planQueue.push_back(id);
    }
    invalidate(a);
    servePlans();
}

// Its queue entry is skipped when reached.
void DetourNavigation::cancelPlan(Agent& a) { a.pending = false; }

void DetourNavigation::servePlans() {
    while (m_budget > 0 && !m_planQueue.empty()) {
        const NavAgentId id = m_planQueue.front();
        Agent* a = m_agents.get(id);
        dtCrowdAgent* ag = a && a->pending && a->crowdIdx >= 0 ? m_crowd->getEditableAgent(a->crowdIdx) : nullptr;
        if (!ag || !ag->active) {
            if (a) a->pending = false;
            m_planQueue.pop_front();
            m_search = {};
            continue;
        }
        if (a->unsnapped) {
            m_budget -= kSnapCost;
            a->unsnapped = false;
            Vec3 snapped;
            dtPolyRef ref;
            if (!findPoly(a->asked, m_extents, ref, snapped)) {
                if (!a->warned)
                    Log::warning("Navigation: agent " + std::to_string(navAgentNumber(id)) +
                                 " was sent off the navigation mesh; destination ignored");
                a->warned = true;
                a->pending = false;
                m_planQueue.pop_front();
                continue;
            }
            a->target = snapped;
            a->targetRef = ref;
            a->warned = false;
        }
        if (!(m_search.agent == id) || m_search.request != a->request) {
            dtPolyRef start = ag->corridor.getFirstPoly();
            float tgt[3];
            fromVec(a->target, tgt);
            m_search = {id, a->request};
            if (!start || !a->targetRef ||
                dtStatusFailed(m_planQuery->initSlicedFindPath(start, a->targetRef, ag->npos, tgt, &m_filter))) {
                m_search = {};
                m_planQueue.pop_front();
                a->pending = false;
                a->stale = true;
                continue;
            }
        }
        int done = 0;
        dtStatus st = m_planQuery->updateSlicedFindPath(m_budget, &done);
        m_budget -= std::max(done, 1);
        if (dtStatusInProgress(st)) return;  // carried on at the next update
        m_search = {};
        m_planQueue.pop_front();
        if (!finishSearch(*a)) {
            // The agent walked off the polygon the search began from: search again from here.
            m_planQueue.push_front(id);
        }
    }
}

// False when the search must start again; failures leave the old path, marked stale.
bool DetourNavigation::finishSearch(Agent& a) {
    dtCrowdAgent* ag = m_crowd->getEditableAgent(a.crowdIdx);
    int n = 0;
    dtStatus st = m_planQuery->finalizeSlicedFindPath(m_pathBuf.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n <= 0) {
        a.pending = false;
        a.stale = true;
        return true;
    }
    const dtPolyRef now = ag->corridor.getFirstPoly();
    if (m_pathBuf[0] != now) {
        auto it = std::find(m_pathBuf.begin(), m_pathBuf.begin() + n, now);
        if (it == m_pathBuf.begin() + n) return false;
        int skip = int(it - m_pathBuf.begin());
        std::copy(m_pathBuf.begin() + skip, m_pathBuf.begin() + n, m_pathBuf.begin());
        n -= skip;
    }
    a.pending = false;
    installPath(a, ag, n);
    return true;
}

void DetourNavigation::installPath(Agent& a, dtCrowdAgent* ag, int n) {
    float tgt[3];
    fromVec(a.target, tgt);
    a.partial = m_pathBuf[size_t(n - 1)] != a.targetRef;
    a.end = a.target;
    if (a.partial) {
        float closest[3];
        if (dtStatusSucceed(m_query->closestPointOnPoly(m_pathBuf[size_t(n - 1)], tgt, closest, nullptr)))
            a.end = toVec(closest);
    }
    a.tail.clear();
    installCorridor(a, ag, m_pathBuf.data(), n);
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
    // The corners are the new path's at once: until the crowd's next step finds them, a speed cap
    // or an arrival worked out from the old ones would stop an agent sent on as it arrived (and
    // one walking alone only finds them again while it moves).
    findCorners(ag);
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
    Agent fresh;
    fresh.params = sanitizeParams(params);
    fresh.heading = std::isfinite(heading) ? heading : 0.0f;
    NavAgentId id = m_agents.insert(std::move(fresh));
    placeInCrowd(*m_agents.get(id), position);
    return id;
}

void DetourNavigation::removeAgent(NavAgentId id) {
    Agent* a = m_agents.get(id);
    if (!a) return;
    leaveCrowd(*a);
    m_agents.remove(id);
}

void DetourNavigation::setAgentParams(NavAgentId id, const NavAgentParams& params) {
    Agent* a = m_agents.get(id);
    if (!a) return;
    a->params = sanitizeParams(params);
    if (a->crowdIdx >= 0) {
        // A braking agent keeps its lower cap until the next update works it out again.
        float speed = a->appliedSpeed >= 0 ? std::min(a->appliedSpeed, a->params.speed) : a->params.speed;
        dtCrowdAgentParams ap = crowdParams(*a, speed, a->appliedAvoid);
        m_crowd->updateAgentParameters(a->crowdIdx, &ap);
        a->appliedSpeed = ap.maxSpeed;
    }
    invalidate(*a);
}

void DetourNavigation::setAgentEnabled(NavAgentId id, bool enabled) {
    Agent* a = m_agents.get(id);
    if (!a || a->enabled == enabled) return;
    a->enabled = enabled;
    a->hasPath = false;
    a->tail.clear();
    if (enabled)
        placeInCrowd(*a, a->position);
    else
        leaveCrowd(*a);
}

bool DetourNavigation::setDestination(NavAgentId id, Vec3 destination) {
    Agent* a = m_agents.get(id);
    if (!a) return false;
    auto refuse = [&](const std::string& why) {
        if (!a->warned) Log::warning("Navigation: agent " + std::to_string(navAgentNumber(id)) + " " + why + "; destination ignored");
        a->warned = true;
        return false;
    };
    if (!a->enabled) return refuse("is disabled");
    dtCrowdAgent* ag = a->crowdIdx >= 0 ? m_crowd->getEditableAgent(a->crowdIdx) : nullptr;
    if (!ag) return refuse("is not on the navigation mesh");
    dtPolyRef ref;
    Vec3 snapped;
    if (m_budget <= 0 && finite(destination)) {
        // Out of budget: even finding the point on the mesh waits for the planner.
        a->asked = destination;
        a->unsnapped = true;
        requestPath(id, *a);
        return true;
    }
    m_budget -= kSnapCost;
    if (!findPoly(destination, m_extents, ref, snapped)) return refuse("was sent off the navigation mesh");
    a->warned = false;

    // A small move of a target the agent already walks to slides the corridor's end instead of
    // planning again: chasing scripts set a destination every frame.
    if (a->hasPath && !a->pending && a->tail.empty() && !a->partial && distance(snapped, a->target) < 1.0f) {
        float np[3];
        fromVec(snapped, np);
        if (ag->corridor.moveTargetPosition(np, m_query.get(), &m_filter)) {
            const float* t = ag->corridor.getTarget();
            if (dtVdist2DSqr(t, np) < 1e-4f) {
                a->target = a->end = toVec(t);
                a->targetRef = ag->corridor.getLastPoly();
                ag->targetRef = a->targetRef;
                dtVcopy(ag->targetPos, t);
                findCorners(ag);
                a->arrived = false;
                invalidate(*a);
                return true;
            }
        }
    }
    a->target = snapped;
    a->targetRef = ref;
    a->unsnapped = false;
    a->stale = false;
    requestPath(id, *a);
    // Planned at once when the budget allows; a failure then is known now.
    if (!a->pending && a->stale) return refuse("found no path");
    return true;
}

void DetourNavigation::resetPath(NavAgentId id) {
    Agent* a = m_agents.get(id);
    if (!a) return;
    cancelPlan(*a);
    a->hasPath = false;
    a->tail.clear();
    a->arrived = false;
    if (a->crowdIdx >= 0) m_crowd->resetMoveTarget(a->crowdIdx);
    invalidate(*a);
}

bool DetourNavigation::warp(NavAgentId id, Vec3 position) {
    Agent* a = m_agents.get(id);
    if (!a || !finite(position)) return false;
    cancelPlan(*a);
    a->hasPath = false;
    a->tail.clear();
    invalidate(*a);
    if (!a->enabled) {
        a->position = position;
        return true;
    }
    leaveCrowd(*a);
    return placeInCrowd(*a, position);
}

NavAgentState DetourNavigation::agentState(NavAgentId id) const {
    NavAgentState s;
    const Agent* a = m_agents.get(id);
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
    s.pathPending = a->pending;
    s.pathStale = a->stale;
    s.pathStatus = !a->hasPath ? NavPathStatus::Invalid : a->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    s.destination = a->pending && a->unsnapped ? a->asked : a->hasPath || a->pending ? a->target : s.position;
    s.steeringTarget = a->hasPath && ag->ncorners > 0 ? toVec(ag->cornerVerts) : s.destination;
    return s;
}

// Walks the straight path along corridor + tail. Returns its length and, when asked, the corners.
float DetourNavigation::computeRemaining(const Agent& a, std::vector<Vec3>* corners) const {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || !a.hasPath) return 0;
    if (!corners && a.tail.empty() && ag->corridor.getPathCount() == 1) {
        float d;
        if (lengthInPolygon(a, ag, d)) return d;
    }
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

// computeRemaining for a path that stays in the agent's polygon, as the straight path finds it:
// from the agent (which stands inside) to the polygon's point nearest the end. Most paths of
// roaming animals are like this; the end's point is kept, and the polygon's edges are searched
// only when the agent stands on one. False when the agent is not inside.
bool DetourNavigation::lengthInPolygon(const Agent& a, const dtCrowdAgent* ag, float& length) const {
    const dtPolyRef ref = ag->corridor.getFirstPoly();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!ref || dtStatusFailed(m_nav->getTileAndPolyByRef(ref, &tile, &poly))) return false;
    float verts[DT_VERTS_PER_POLYGON * 3];
    for (int i = 0; i < int(poly->vertCount); ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    if (!dtPointInPolygon(ag->npos, verts, poly->vertCount)) return false;
    if (a.endPoly != ref || !(a.endFrom == a.end)) {
        float from[3], on[3];
        fromVec(a.end, from);
        if (dtStatusFailed(m_query->closestPointOnPolyBoundary(ref, from, on))) return false;
        a.endPoly = ref;
        a.endFrom = a.end;
        a.endOnPoly = toVec(on);
    }
    float on[3];
    fromVec(a.endOnPoly, on);
    // The straight path's corners: the agent's position, then the end unless that is the same.
    length = dtVequal(ag->npos, on) ? 0.0f : distance(toVec(ag->npos), a.endOnPoly);
    return true;
}

float DetourNavigation::remainingDistance(NavAgentId id) const {
    const Agent* a = m_agents.get(id);
    if (!a || !crowdAgent(*a)) return 0;
    // Until its path comes, the straight line is the best guess (and never too long).
    if (a->pending) return distance(toVec(crowdAgent(*a)->npos), a->unsnapped ? a->asked : a->target);
    if (!a->hasPath) return 0;
    if (a->remainingStamp == m_stamp) return a->remaining;
    float d = computeRemaining(*a, nullptr);
    if (a->arrived && d <= kArriveEpsilon) d = 0;
    a->remaining = d;
    a->remainingStamp = m_stamp;
    return d;
}

NavPath DetourNavigation::agentPath(NavAgentId id) const {
    NavPath p;
    const Agent* a = m_agents.get(id);
    if (!a || !a->hasPath || a->pending || !crowdAgent(*a)) return p;
    computeRemaining(*a, &p.corners);
    p.status = a->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return p;
}

void DetourNavigation::update(float dt) {
    if (!(dt > 0) || !std::isfinite(dt) || !m_crowd) return;
    const uint64_t previous = m_stamp++;
    m_budget = kPlanIterationsPerUpdate;
    servePlans();
    // Speed caps first: held agents and arrivals brake, the rest brake early enough to stop at
    // their stopping distance. Low-detail agents sit the crowd's step out (hidden from it, so
    // nobody steers round them) and walk on their own below; agents at rest sit it out too, but
    // stay in sight of the others.
    m_lowDetail.clear();
    m_sitting.clear();
    m_stepping.clear();
    m_agents.forEach([&](NavAgentId, Agent& a) {
        if (a.crowdIdx < 0) return;
        dtCrowdAgent* ag = m_crowd->getEditableAgent(a.crowdIdx);
        a.idle = false;
        float speed = std::max(std::isfinite(a.params.speed) ? a.params.speed : 0.0f, 0.0f);
        // Waiting for a new path, it holds rather than walk the old one.
        if (a.stopped || a.arrived || !a.hasPath || a.pending) {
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
        // Sampling velocities round nothing only wobbles the desired one: an agent with nobody
        // and no wall in range at its last step walks without it (a newcomer is avoided from the
        // next step on, a wall met on the way is sampled round from the next step).
        const bool avoid = !a.alone;
        if (speed != a.appliedSpeed || avoid != a.appliedAvoid) {
            dtCrowdAgentParams ap = crowdParams(a, speed, avoid);
            m_crowd->updateAgentParameters(a.crowdIdx, &ap);
            a.appliedSpeed = speed;
            a.appliedAvoid = avoid;
        }
        if (a.params.lowDetail && ag->active) {
            ag->active = false;
            a.alone = false;  // who is near is looked at again when it is back
            m_lowDetail.push_back(&a);
        } else if (ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING) {
            if (sitsOut(a, ag)) {
                // The crowd steps walking agents only; others still see it where it stands.
                ag->state = DT_CROWDAGENT_STATE_OFFMESH;
                a.idle = true;
                m_sitting.push_back(&a);
            } else {
                frontTriangle(a, ag);
                a.stepFrom = toVec(ag->npos);
                m_stepping.push_back(&a);
            }
        }
    });
    m_crowd->update(dt, nullptr);
    for (Agent* a : m_stepping) {
        const dtCrowdAgent* ag = m_crowd->getAgent(a->crowdIdx);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        a->alone = ag->nneis == 0 && ag->boundary.getSegmentCount() == 0;
        a->still = toVec(ag->npos) == a->stepFrom && dtVlenSqr(ag->vel) == 0 && dtVlenSqr(ag->nvel) == 0 &&
                   dtVlenSqr(ag->dvel) == 0;
        // An agent at rest would have been pushed aside by a walker coming into it: one near
        // enough to touch it by the next step wakes it for that step.
        const float reach = 2 * std::max(dtVlen(ag->vel), ag->params.maxSpeed) * dt + 0.1f;
        for (int j = 0; j < ag->nneis; ++j) {
            const dtCrowdAgent* nei = m_crowd->getAgent(ag->neis[j].idx);
            if (nei->state != DT_CROWDAGENT_STATE_OFFMESH) continue;
            const float touch = ag->params.radius + nei->params.radius + reach;
            if (dtVdist2DSqr(ag->npos, nei->npos) < touch * touch) m_nudged[size_t(ag->neis[j].idx)] = 1;
        }
    }
    for (Agent* a : m_sitting) m_crowd->getEditableAgent(a->crowdIdx)->state = DT_CROWDAGENT_STATE_WALKING;
    for (Agent* a : m_lowDetail) {
        dtCrowdAgent* ag = m_crowd->getEditableAgent(a->crowdIdx);
        ag->active = true;
        // Spread over the updates by slot, so they do not all settle on the same one.
        a->idle = !stepLowDetail(*a, ag, dt, (m_stamp + uint64_t(a->crowdIdx)) % kLowDetailEvery == 0);
    }

    m_agents.forEach([&](NavAgentId id, Agent& a) {
        if (a.crowdIdx < 0) return;
        dtCrowdAgent* ag = m_crowd->getEditableAgent(a.crowdIdx);
        // Nothing about an agent that did not move changes its remaining distance, unless it
        // arrives now: a distance worked out since the last update still holds.
        const bool arrived = a.arrived;
        afterCrowdStep(id, a, ag, dt);
        if (a.idle && a.remainingStamp == previous && a.arrived == arrived) a.remainingStamp = m_stamp;
    });
}

// An agent at rest in the crowd sits its step out when the step would leave it as it is: it did
// not move in its last step and may not move now (a speed cap of 0 keeps its new velocity 0),
// and no walker has come close enough to push it.
bool DetourNavigation::sitsOut(const Agent& a, const dtCrowdAgent* ag) {
    const bool nudged = std::exchange(m_nudged[size_t(a.crowdIdx)], uint8_t(0)) != 0;
    if (!a.still || nudged || ag->params.maxSpeed != 0) return false;
    // Without a target the crowd still samples velocities up to the speed it last wanted.
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
           (ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->desiredSpeed == 0);
}

// After the crowd's step: turning, feeding the corridor from the tail and arrival.
void DetourNavigation::afterCrowdStep(NavAgentId id, Agent& a, dtCrowdAgent* ag, float dt) {
    a.heading = navTurnHeading(a.heading, toVec(ag->vel), a.params.angularSpeed, dt);
    if (!a.hasPath || a.pending) return;
    refillCorridor(a, ag);
    // Should the crowd have asked its own planner for a new path, plan it in full instead.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        requestPath(id, a);
        return;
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

// The detail triangle `t` of a polygon holds `pos` (seen from above), as the mesh's height lookup
// decides it.
bool triangleHolds(const dtMeshTile& tile, const dtPoly& poly, const dtPolyDetail& pd, const unsigned char* t,
                   const float* pos) {
    const float* v[3];
    for (int k = 0; k < 3; ++k)
        v[k] = t[k] < poly.vertCount ? &tile.verts[poly.verts[t[k]] * 3]
                                     : &tile.detailVerts[(pd.vertBase + (t[k] - poly.vertCount)) * 3];
    float h;
    return dtClosestHeightPointTriangle(pos, v[0], v[1], v[2], h);
}

// The crowd finds each walking agent's height every update by trying its polygon's detail
// triangles in order until one holds it, and a big polygon on hilly ground has hundreds. An agent
// stays on one triangle for many updates, so before each step (and before a low-detail agent
// settles) its triangle is moved to the front of its polygon's list, agents sharing a polygon
// keeping theirs among the first few: the lookup then stops at once. Only the order changes; a
// point lies in one triangle, or on an edge two of them share, so the heights found are the same.
void DetourNavigation::frontTriangle(Agent& a, const dtCrowdAgent* ag) {
    const dtPolyRef ref = ag->corridor.getFirstPoly();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!ref || dtStatusFailed(m_nav->getTileAndPolyByRef(ref, &tile, &poly))) return;
    const dtPolyDetail& pd = tile->detailMeshes[poly - tile->polys];
    if (pd.triCount < 2) return;
    // The tile's bytes were allocated here and handed to the mesh; only the order changes.
    auto* tris = const_cast<unsigned char*>(tile->detailTris) + size_t(pd.triBase) * 4;
    const int count = int(pd.triCount);
    int at = -1;
    if (a.triPoly == ref) {
        // Where the last one went (others' triangles may have been put before it since).
        for (int j = 0; j < count && at < 0; ++j)
            if (std::memcmp(tris + j * 4, &a.tri, 4) == 0) at = j;
        if (at >= 0 && !triangleHolds(*tile, *poly, pd, tris + at * 4, ag->npos)) at = -1;
    }
    if (at < 0) {
        // Off the polygon (a low-detail agent about to settle on the next one) none would hold it.
        float verts[DT_VERTS_PER_POLYGON * 3];
        for (int i = 0; i < int(poly->vertCount); ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        if (dtPointInPolygon(ag->npos, verts, poly->vertCount))
            for (int j = 0; j < count && at < 0; ++j)
                if (triangleHolds(*tile, *poly, pd, tris + j * 4, ag->npos)) at = j;
    }
    if (at < 0) {
        a.triPoly = 0;
        return;
    }
    a.triPoly = ref;
    std::memcpy(&a.tri, tris + at * 4, 4);
    if (at > 0) {
        std::memmove(tris + 4, tris, size_t(at) * 4);
        std::memcpy(tris, &a.tri, 4);
    }
}

// Straight toward the next corner at the capped speed. The leg to that corner lies on the mesh,
// so only on its settling updates (and at a corner) is the corridor moved along and the corners
// found again. False when it stays as it was.
bool DetourNavigation::stepLowDetail(Agent& a, dtCrowdAgent* ag, float dt, bool settle) {
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    const bool moving = a.hasPath && !a.pending && !a.stopped && !a.arrived && ag->params.maxSpeed > 0 &&
                        ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    if (!moving) return false;
    if (ag->ncorners == 0) findCorners(ag);
    if (ag->ncorners == 0) return false;
    float dir[3];
    dtVsub(dir, ag->cornerVerts, ag->npos);
    const float rise = dir[1];
    dir[1] = 0;
    const float len = dtVlen(dir);
    bool atCorner = true;
    if (len > 1e-4f) {
        const float step = std::min(ag->params.maxSpeed * dt, len);
        atCorner = step >= len;
        dtVscale(dir, dir, 1.0f / len);
        dtVmad(ag->npos, ag->npos, dir, step);
        ag->npos[1] += rise * (step / len);
        dtVscale(ag->vel, dir, ag->params.maxSpeed);
        dtVcopy(ag->dvel, ag->vel);
        dtVcopy(ag->nvel, ag->vel);
    }
    if (settle || atCorner) {
        frontTriangle(a, ag);
        if (ag->corridor.movePosition(ag->npos, m_query.get(), &m_filter)) dtVcopy(ag->npos, ag->corridor.getPos());
        findCorners(ag);
    }
    invalidate(a);
    return true;
}

void DetourNavigation::findCorners(dtCrowdAgent* ag) {
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                            m_query.get(), &m_filter);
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
