// Factory for the Bullet implementation of the 3D physics server (single precision).
// Heightfields get Bullet's ray accelerator and one extra row and column of samples so that rays
// on the far edges still hit. The character controller is the server's own move-and-slide on
// Bullet's convex sweeps (see BulletPhysics.cpp for why).
#pragma once

#include <memory>

#include "engine/physics/PhysicsServer.h"

namespace ws {

/// A new, empty Bullet world with gravity (0, -9.81, 0).
std::unique_ptr<PhysicsServer> createBulletPhysics();

}  // namespace ws
