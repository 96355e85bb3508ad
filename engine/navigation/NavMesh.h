// NavMesh: queries on the current scene's navigation mesh, for code that has no agent at hand.
// Each call reaches the navigation module of the current engine (and bakes the scene first if it
// has not been baked yet). Without a module the calls return false.
#pragma once

#include "engine/navigation/NavigationServer.h"

namespace ws {

class NavMesh {
public:
    /// Straight path between two points near the mesh; false when either end is off it.
    static bool calculatePath(Vec3 from, Vec3 to, NavPath& out);
    /// Nearest point on the mesh within `maxDistance` (a sphere) of `p`.
    static bool samplePosition(Vec3 p, NavHit& hit, float maxDistance);
    /// A random point on the mesh.
    static bool randomPoint(Vec3& out);
    /// A random point on the mesh within `radius` of `centre`, reachable from it.
    static bool randomPointAround(Vec3 centre, float radius, Vec3& out);
    /// True when the scene has a mesh.
    static bool hasMesh();
};

}  // namespace ws
