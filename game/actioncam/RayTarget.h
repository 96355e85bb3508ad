// What the bullet's look-ahead rays see: the nearest collider along an object's forward axis, and
// whether it is a target (its object carries a hit receiver).
// Depends on Physics, AS_BulletHiter.
#pragma once

#include <cstdint>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace wildscope {

class AS_BulletHiter;

/// Every layer except 2, 4, 26, 27 and 29: the mask of the shot rays and the aim ray.
inline constexpr std::uint32_t kIgnoreWalkThru = 0xD3FFFFEBu;

enum class RaySight { Nothing, Target, Scenery };

/// The hit receiver on the struck collider's object, or nullptr.
AS_BulletHiter* receiverOf(const ws::RaycastHit& hit);
/// Casts from `from`'s position along its forward axis and says what the nearest hit is.
RaySight lookAhead(const ws::Component& from, float length, ws::RaycastHit* hit = nullptr,
                   std::uint32_t mask = ws::Physics::kDefaultRaycastLayers);
/// Name of the struck object for the diagnostics ("nothing" when it is gone).
std::string hitName(const ws::RaycastHit& hit);
/// The look-ahead of a followed bullet: a target within `length` writes `log` + its name and sets
/// the time scale to `timeScale` for 400 s of ramp; scenery cancels the follow (follow::followChk).
RaySight slowAhead(const ws::Component& from, float length, float timeScale, const std::string& log);

}  // namespace wildscope
