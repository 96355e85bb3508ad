// NavMeshObstacle: marks its object as a static obstacle. The navigation bake at scene load cuts
// its shape (a box, or an upright capsule as an eight-sided prism) out of the walkable mesh, with
// the agents' radius kept clear around it. Changes after the bake need NavigationModule::bakeScene.
// Depends on engine/scene and engine/navigation/NavigationServer.
#pragma once

#include "engine/navigation/NavigationServer.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;

enum class NavObstacleShape { Box, Capsule };

class NavMeshObstacle : public Component {
public:
    NavObstacleShape shape = NavObstacleShape::Box;
    Vec3 center{};                      ///< in the object's space, metres
    Vec3 size{1, 1, 1};                 ///< box size in the object's space, metres
    float radius = 0.5f;                ///< capsule radius, metres (scaled by the larger of x, z)
    float height = 2.0f;                ///< capsule height, metres (scaled by y)

    /// Appends the shape, placed by the object's world transform, to `inputs`.
    void addTo(NavBakeInputs& inputs) const;
    static void reflect(TypeBuilder<NavMeshObstacle>& t);
};

}  // namespace ws
