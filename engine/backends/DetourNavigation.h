// The navigation server on Recast (bake) and Detour (runtime). Declares the factory only, so
// nothing above the backends sees a Recast or Detour header.
//
// The bake builds square tiles in parallel and caches the Detour tile data on disk under a hash
// of the inputs and settings; agents get their full path from one A* search when given a
// destination (the crowd's own throttled planner is bypassed) and the crowd steers them.
#pragma once

#include <memory>

#include "engine/navigation/NavigationServer.h"

namespace ws {

/// The Recast/Detour navigation server.
std::unique_ptr<NavigationServer> createDetourNavigation();

}  // namespace ws
