// NavigationServer: the navigation mesh and the agents that walk it, reached by ids.
//
// A scene bakes one mesh from a triangle soup (terrain plus static obstacles) and keeps one crowd
// of agents on it. Paths are planned whole, by a planner with a budget of search work per update:
// a destination is planned at once while the budget lasts, else queued (pathPending) and planned
// over the next updates in the order asked, so a herd retargeting at once costs a few frames
// a little each instead of one frame a lot. The crowd steers agents along their paths with local
// avoidance.
// Distances in metres, speeds in metres per second, angles in degrees, headings as yaw about +y
// (0 looks along +z, 90 along +x).
//
// Depends on engine/math only. Backends: createDetourNavigation() (engine/backends/
// DetourNavigation.h) and createNullNavigation() (engine/navigation/NullNavigation.h), whose
// agents walk straight lines and need no mesh. Limits: one mesh and one crowd at a time; the
// mesh is static (no carving); every agent uses the same area filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace ws {

struct NavAgentTag;
/// Handle of an agent; empty is "no agent". Slots are reused; stale handles are refused.
using NavAgentId = Handle<NavAgentTag>;
/// How the log names an agent: its slot counted from 1.
inline uint32_t navAgentNumber(NavAgentId id) { return id.index() + 1; }

/// How the mesh is built. Sizes in metres unless named; the defaults suit deer-sized animals.
struct NavBakeSettings {
    float cellSize = 0.3f;              ///< horizontal voxel size
    float cellHeight = 0.2f;            ///< vertical voxel size
    float agentHeight = 1.8f;           ///< clearance an agent needs
    float agentRadius = 0.5f;           ///< the walkable area is shrunk by this from walls
    float agentMaxClimb = 0.6f;         ///< highest step an agent walks up
    float agentMaxSlope = 40.0f;        ///< degrees; steeper ground is not walkable
    float regionMinSize = 8.0f;         ///< cells per side; smaller islands are dropped
    float regionMergeSize = 20.0f;      ///< cells per side; smaller regions merge into neighbours
    float edgeMaxLength = 12.0f;        ///< longest border edge of a polygon
    float edgeMaxError = 1.3f;          ///< cells; how far borders may stray from the voxels
    float detailSampleDistance = 6.0f;  ///< cells between height samples of the detail mesh
    float detailSampleMaxError = 1.0f;  ///< cell heights the detail mesh may stray
    float tileSize = 64.0f;             ///< metres per square tile; 0 builds one tile
    int threads = 0;                    ///< build threads; 0 picks from the hardware (at most 8)
};

/// A solid prism that nothing may stand in: a convex footprint on the ground plane (x, z) and a
/// height range. Triangle meshes are surfaces, so the ground inside a closed obstacle would
/// otherwise stay walkable.
struct NavVolume {
    std::vector<Vec2> footprint;        ///< convex outline, x and z in metres, either winding
    float minY = 0;                     ///< metres
    float maxY = 0;                     ///< metres
};

/// The triangle soup a mesh is baked from, in world space.
struct NavBakeInputs {
    std::vector<Vec3> vertices;         ///< metres
    std::vector<uint32_t> indices;      ///< three per triangle
    std::vector<uint8_t> walkable;      ///< per triangle: 1 walkable ground, 0 obstacle (empty: all 1)
    std::vector<NavVolume> volumes;     ///< solid obstacle volumes

    /// Appends triangles; `walkableSurface` false makes them surfaces that block but carry nobody.
    void addMesh(const std::vector<Vec3>& verts, const std::vector<uint32_t>& idx, bool walkableSurface);
    /// Appends a solid obstacle: its triangles plus the volume of its convex hull.
    void addObstacleMesh(const std::vector<Vec3>& verts, const std::vector<uint32_t>& idx);
    /// Appends a solid box obstacle turned by `rotation` about its centre.
    void addBox(Vec3 centre, Vec3 halfExtents, Quat rotation = Quat::identity());
    /// Number of triangles.
    size_t triangleCount() const { return indices.size() / 3; }
    /// Drops everything.
    void clear();
};

/// What a bake did.
struct NavBakeResult {
    bool ok = false;                    ///< a mesh is in use
    bool fromCache = false;             ///< the tiles came from a file (shipped or cached)
    bool shipped = false;               ///< that file came with the content
    double milliseconds = 0;            ///< wall time of the whole call
    int tiles = 0;                      ///< tiles with polygons
    int polygons = 0;                   ///< polygons over all tiles
    size_t dataBytes = 0;               ///< size of the tile data
    std::string cacheFile;              ///< the file read or written, empty without a cache folder
};

enum class NavPathStatus { Complete, Partial, Invalid };

/// A straight path: corners from start to end (both included).
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;
    /// Sum of the segment lengths, metres.
    float length() const;
};

/// A point found on the mesh.
struct NavHit {
    Vec3 position{};                    ///< on the mesh
    float distance = 0;                 ///< from the query point, metres
};

enum class NavAvoidance { None, Low, Medium, High };

/// Agent settings; the defaults are the usual ones for a man-sized agent.
struct NavAgentParams {
    float radius = 0.5f;                ///< metres
    float height = 2.0f;                ///< metres
    float speed = 3.5f;                 ///< top speed, m/s
    float angularSpeed = 120.0f;        ///< how fast the heading turns, degrees per second
    float acceleration = 8.0f;          ///< m/s^2
    float stoppingDistance = 0.0f;      ///< stops when the rest of the path is this short, metres
    NavAvoidance avoidance = NavAvoidance::Low;  ///< quality of the steering round other agents
    /// Far from anyone who could watch: walks its path straight from corner to corner in steps of
    /// a few updates, at its top speed, neither avoiding nor avoided by other agents.
    bool lowDetail = false;
    bool operator==(const NavAgentParams&) const = default;
};

/// A snapshot of an agent after the last update (and after calls made since).
struct NavAgentState {
    bool valid = false;                 ///< the id names a live agent
    bool enabled = false;               ///< takes part in the crowd
    bool onMesh = false;                ///< placed on the navigation mesh
    bool hasPath = false;               ///< has a destination and a path to it
    bool pathPending = false;           ///< a new path is queued; the agent holds until it comes
    bool pathStale = false;             ///< the path could not be renewed and may be wrong
    bool stopped = false;               ///< held in place by setStopped (keeps its path)
    NavPathStatus pathStatus = NavPathStatus::Invalid;  ///< of the current path
    Vec3 position{};                    ///< on the mesh, metres
    Vec3 velocity{};                    ///< actual, m/s
    Vec3 desiredVelocity{};             ///< where it wants to go, m/s
    Vec3 steeringTarget{};              ///< next corner of the path (the position without a path)
    Vec3 destination{};                 ///< on the mesh (the position without a path)
    float heading = 0;                  ///< yaw in degrees, turned at angularSpeed toward the motion
};

/// Where an agent stands and faces after the last update: all that moving its object needs.
struct NavAgentPose {
    bool onMesh = false;                ///< as in NavAgentState
    Vec3 position{};
    float heading = 0;
};

class NavigationServer {
public:
    virtual ~NavigationServer() = default;

    // --- mesh -----------------------------------------------------------------------------
    /// Builds the mesh from `inputs`, or loads it when a mesh of the same inputs and settings is
    /// in `shippedFolder` (read only, from the content build) or in `cacheFolder` (where bakes
    /// are kept); empty folders are not looked in. Agents already present are placed on the new
    /// mesh and lose their paths. On failure the previous mesh is dropped.
    virtual NavBakeResult bake(const NavBakeInputs& inputs, const NavBakeSettings& settings,
                               const std::string& cacheFolder = {}, const std::string& shippedFolder = {}) = 0;
    /// Drops the mesh and every agent.
    virtual void clear() = 0;
    /// Drops the mesh only; agents stay, off the mesh until the next bake.
    virtual void dropMesh() = 0;
    /// True once a bake succeeded.
    virtual bool hasMesh() const = 0;
    /// Half extents of the box searched for the mesh around agents, destinations and path ends
    /// (default 2, 8, 2 m).
    virtual void setSearchExtents(Vec3 halfExtents) = 0;
    virtual Vec3 searchExtents() const = 0;

    // --- queries --------------------------------------------------------------------------
    /// Straight path between two points near the mesh; false (status Invalid) when either end
    /// is off the mesh. A Partial path ends at the reachable point nearest to `to`.
    virtual bool calculatePath(Vec3 from, Vec3 to, NavPath& out) const = 0;
    /// Nearest point on the mesh within `maxDistance` of `p` (a sphere).
    virtual bool samplePosition(Vec3 p, float maxDistance, NavHit& out) const = 0;
    /// Nearest point on the mesh inside the box `p` +- `halfExtents`.
    virtual bool nearestPoint(Vec3 p, Vec3 halfExtents, Vec3& out) const = 0;
    /// A random point on the mesh, weighted by area (repeatable after seedRandom).
    virtual bool randomPoint(Vec3& out) = 0;
    /// A random point on the mesh reachable from near `centre`, roughly within `radius`.
    virtual bool randomPointAround(Vec3 centre, float radius, Vec3& out) = 0;
    /// Seeds the random queries.
    virtual void seedRandom(uint32_t seed) = 0;

    // --- agents ---------------------------------------------------------------------------
    /// Adds an enabled agent near `position`; off the mesh it exists but stays put (onMesh false).
    virtual NavAgentId addAgent(Vec3 position, const NavAgentParams& params, float headingDeg = 0) = 0;
    /// Removes an agent; stale ids are ignored.
    virtual void removeAgent(NavAgentId id) = 0;
    /// True while `id` names a live agent.
    virtual bool isAgent(NavAgentId id) const = 0;
    /// Number of live agents, enabled or not.
    virtual int agentCount() const = 0;
    /// Agent slots held, live or free: what the agents' memory amounts to.
    virtual size_t agentCapacity() const = 0;
    /// Changes the settings; the path is kept.
    virtual void setAgentParams(NavAgentId id, const NavAgentParams& params) = 0;
    virtual NavAgentParams agentParams(NavAgentId id) const = 0;
    /// A disabled agent leaves the crowd and forgets its path; enabling places it again where
    /// it was (or where warp put it).
    virtual void setAgentEnabled(NavAgentId id, bool enabled) = 0;
    /// Plans a full path, at once or within a few updates (pathPending meanwhile). False (with a
    /// warning, once until the next success) when the agent is disabled or off the mesh, the point
    /// is off the mesh or no path was found at once; the old path is kept then.
    virtual bool setDestination(NavAgentId id, Vec3 destination) = 0;
    /// Forgets the path; the agent brakes to a stop.
    virtual void resetPath(NavAgentId id) = 0;
    /// Holds the agent (it brakes and keeps its path) or lets it go on.
    virtual void setStopped(NavAgentId id, bool stopped) = 0;
    /// Moves the agent to a point without walking; the path is dropped. False off the mesh.
    virtual bool warp(NavAgentId id, Vec3 position) = 0;
    /// Sets the heading (yaw, degrees) the agent turns from.
    virtual void setHeading(NavAgentId id, float headingDeg) = 0;
    /// State after the last update; `valid` false for a stale id.
    virtual NavAgentState agentState(NavAgentId id) const = 0;
    /// The part of agentState the agents' objects follow every frame, without the rest.
    virtual NavAgentPose agentPose(NavAgentId id) const {
        const NavAgentState s = agentState(id);
        return {s.onMesh, s.position, s.heading};
    }
    /// Length of the rest of the path along its corners, metres; 0 without a path.
    virtual float remainingDistance(NavAgentId id) const = 0;
    /// The rest of the path from the agent's position to its destination.
    virtual NavPath agentPath(NavAgentId id) const = 0;

    /// Moves every enabled agent by `dt` seconds (dt <= 0 or not finite: nothing happens).
    virtual void update(float dt) = 0;
};

/// Turns `heading` toward the direction of `velocity` by at most angularSpeed * dt degrees; slow
/// or vertical motion keeps it.
float navTurnHeading(float heading, Vec3 velocity, float angularSpeed, float dt);

}  // namespace ws
