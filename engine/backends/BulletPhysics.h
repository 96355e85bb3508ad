// Factory for the Bullet implementation of the 3D physics server (single precision).
// Heightfields get one extra row and column of samples so that the far edges are inside Bullet's
// grid, and Bullet's ray accelerator; ray casts walk heightfields with the server's own early-out
// grid walk (same triangles) and leave every other shape to Bullet. The character controller is
// the server's own move-and-slide on Bullet's convex sweeps (see BulletPhysics.cpp for why).
#pragma once

#include <memory>

#include "engine/physics/PhysicsServer.h"

namespace ws {

/// A new, empty Bullet world with gravity (0, -9.81, 0).
std::unique_ptr<PhysicsServer> createBulletPhysics();

}  // namespace ws
