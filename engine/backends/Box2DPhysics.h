// Factory for the Box2D 2.4 implementation of the 2D physics server.
#pragma once

#include <memory>

#include "engine/physics/Physics2DServer.h"

namespace ws {

/// A new, empty Box2D world with gravity (0, -9.81), 8 velocity and 3 position iterations.
std::unique_ptr<Physics2DServer> createBox2DPhysics();

}  // namespace ws
