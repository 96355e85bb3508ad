// NullNavigation: a navigation server without a mesh, so scenes with agents run headless.
//
// Every point counts as walkable: paths are straight segments, position queries return the point
// itself, and agents walk straight at their speed toward their destination, stopping at their
// stopping distance. A bake only keeps the walkable triangles so random points land on them.
// Depends on engine/navigation/NavigationServer.h. Limits: no avoidance, no obstacles.
#pragma once

#include <memory>

#include "engine/navigation/NavigationServer.h"

namespace ws {

/// A navigation server whose agents walk straight lines.
std::unique_ptr<NavigationServer> createNullNavigation();

}  // namespace ws
