// NavMeshAgent: walks its object over the navigation mesh. Give it a destination and the
// navigation module moves the object's transform every frame (after onFrame, before onLateFrame),
// turning it toward its motion at angularSpeed. On a terrain the object's height follows the
// terrain surface rather than the coarser navigation mesh.
//
// Settings are plain fields (scene data and scripts may change them at any time; they reach the
// crowd before its next step). Depends on engine/scene and engine/navigation/NavigationModule.
// Limits: one area filter for all agents; no off-mesh links; moving the transform by hand warps
// the agent there (its destination is kept).
#pragma once

#include <vector>

#include "engine/navigation/NavigationServer.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;
class NavigationModule;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;                 ///< top speed, m/s
    float angularSpeed = 120.0f;        ///< turn rate, degrees per second
    float acceleration = 8.0f;          ///< m/s^2
    float stoppingDistance = 0.0f;      ///< stops when the rest of the path is this short, metres
    float radius = 0.5f;                ///< metres
    float height = 2.0f;                ///< metres
    float baseOffset = 0.0f;            ///< the object stands this far above the surface, metres
    NavAvoidance avoidance = NavAvoidance::Low;  ///< quality of the steering round other agents
    /// Cheap walking for agents far from the view (see NavAgentParams::lowDetail); keeps the path.
    bool lowDetail = false;
    bool isStopped = false;             ///< held in place (keeps its path)
    bool updatePosition = true;         ///< move the transform
    bool updateRotation = true;         ///< turn the transform (yaw only)

    /// Plans a path to `target`, at once or within a few frames when many ask together
    /// (pathPending meanwhile); false (with a warning) when disabled or off the mesh.
    bool setDestination(Vec3 target);
    /// The destination on the mesh, or the position without a path.
    Vec3 destination() const;
    /// Forgets the path.
    void resetPath();
    /// Moves the agent (and its object) to `position` without walking; false off the mesh.
    bool warp(Vec3 position);
    /// isStopped = true / false.
    void stop() { isStopped = true; }
    void resume() { isStopped = false; }

    /// Length of the rest of the path, metres; 0 without a path.
    float remainingDistance() const;
    Vec3 velocity() const;
    Vec3 desiredVelocity() const;
    /// Next corner of the path.
    Vec3 steeringTarget() const;
    /// Where the crowd has the agent (the object's position unless updatePosition is off).
    Vec3 nextPosition() const;
    bool hasPath() const;
    /// A new path is queued for the planner; the agent holds until it comes.
    bool pathPending() const;
    bool pathStale() const;
    bool isOnNavMesh() const;
    NavPathStatus pathStatus() const;
    /// Corners of the rest of the path, from the agent to the destination.
    std::vector<Vec3> pathCorners() const;
    /// A path from the agent to `target` without taking it.
    bool calculatePath(Vec3 target, NavPath& out) const;
    /// The server id (empty while disabled).
    NavAgentId id() const { return m_id; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void reflect(TypeBuilder<NavMeshAgent>& t);

    // Called by the navigation module around each crowd step, and when it goes away.
    void beforeStep(NavigationServer& server);
    void afterStep(NavigationServer& server);
    void detach();

private:
    NavAgentParams params() const;
    NavigationServer* server() const;
    void pushSettings(NavigationServer& s);
    NavAgentState state() const;
    void leave();
    void place(const NavAgentPose& st);

    NavAgentId m_id;
    NavigationModule* m_module = nullptr;
    NavAgentParams m_pushed;
    bool m_pushedStopped = false;
    bool m_rotating = false;   // updateRotation as last seen
    Vec3 m_written{};          // last position written to the transform
    Vec3 m_placedFrom{};       // the crowd's position it was worked out from
    float m_placedOffset = 0;
    bool m_hasWritten = false;
    float m_writtenHeading = 0;
    bool m_warned = false;
};

}  // namespace ws
