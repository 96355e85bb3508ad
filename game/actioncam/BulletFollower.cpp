/*
 * Supplies FollowPreset with its table of steps and adds no behaviour.
 */
#include "game/actioncam/BulletFollower.h"

#include "engine/core/Reflection.h"

namespace wildscope {

namespace {
// The base keeps only a pointer to this table, so it must outlive every preset; positive x offsets
// put the camera right of the flight.
constexpr FollowSteps kSteps{
    .action = 2, .firstSlowNow = false, .firstSlowFor = 10, .dist = 0.2f,
    .firstOffset = {1, 0, 0}, .detectOffset = {1, 0, 0}, .hitAction = 2, .hitSlow = 0.5f, .hitSlowFor = 1.6f};
}

BulletFollower::BulletFollower() : FollowPreset(kSteps) {}

void BulletFollower::reflect(ws::TypeBuilder<BulletFollower>& t) { reflectFields(t); }

}  // namespace wildscope
