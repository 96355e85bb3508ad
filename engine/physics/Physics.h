// Physics: the static facade the game calls for ray casts and world settings, answered by the
// current engine's PhysicsModule. Hits name the collider component they struck.
// Depends on PhysicsModule. Without a physics module rays hit nothing (an error is logged once).
// Ray casts see colliders where the last physics step (or syncTransforms) put them, plus
// colliders enabled since.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace ws {

class Collider;
class Rigidbody;
class Transform;

/// A ray hit on a collider component.
struct RaycastHit {
    /// World position of the hit.
    Vec3 point;
    /// Unit surface normal there.
    Vec3 normal;
    /// Metres from the ray origin.
    float distance = 0.0f;
    /// What was hit; tests false once that collider is gone.
    Ref<Collider> collider;

    /// The struck collider's rigid body, or nullptr.
    Rigidbody* rigidbody() const;
    /// The struck collider's transform, or nullptr when it is gone.
    Transform* transform() const;
};

class Physics {
public:
    /// Rays without a length run this far (the server's limit).
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kIgnoreRaycastLayer = ws::kIgnoreRaycastLayer;
    /// Every layer but the ignore-raycast layer.
    static constexpr std::uint32_t kDefaultRaycastLayers = ws::kDefaultRaycastLayers;
    static constexpr std::uint32_t kAllLayers = ws::kAllLayers;

    /// Nearest hit along `direction` within `maxDistance` on the layers of `layerMask`.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers);
    /// Whether anything is hit.
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers);
    /// Every collider crossed (one hit each), nearest first.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kDefaultRaycastLayers);

    /// World gravity, m/s^2; default (0, -9.81, 0).
    static Vec3 gravity();
    static void setGravity(Vec3 g);
    /// Whether rays report triggers; default true.
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
    /// Stops (or restores) collisions and trigger events between two layers.
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);
    /// Stops (or restores) collisions and trigger events between two colliders while both exist.
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    /// Pushes moved transforms and changed collider fields to the physics world now.
    static void syncTransforms();
};

}  // namespace ws
