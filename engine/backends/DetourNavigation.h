// The navigation server on Detour (the runtime: mesh queries, planner, crowd). Declares the
// factory only, so nothing above the backends sees a Detour header.
//
// It loads meshes as NavBlobs: shipped with the content, cached on disk under the hash of the
// inputs and settings, or fresh from RecastNavBuilder when neither matches. Paths are planned
// whole by one sliced A* search at a time under a per-update budget (the crowd's own throttled
// planner is bypassed) and the crowd steers the agents along them.
#pragma once

#include <memory>

#include "engine/navigation/NavigationServer.h"

namespace ws {

/// The Recast/Detour navigation server.
std::unique_ptr<NavigationServer> createDetourNavigation();

}  // namespace ws
