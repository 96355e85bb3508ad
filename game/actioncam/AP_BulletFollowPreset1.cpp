/*
 * Differs from AP_BulletFollowPreset in its numbers alone, which the constructor passes to
 * FollowPreset, while reflect lists the shared fields under this type.
 */
#include "game/actioncam/AP_BulletFollowPreset1.h"

#include "engine/core/Reflection.h"

namespace wildscope {

namespace {
constexpr FollowSteps kSteps{
    .action = 10, .firstSlowNow = false, .firstSlowFor = 10, .dist = 0.2f,
    .firstOffset = {-1, 0, 0}, .detectOffset = {0, 1, 0}, .hitAction = 2, .hitSlow = 0.1f, .hitSlowFor = 1.6f};
}

AP_BulletFollowPreset1::AP_BulletFollowPreset1() : FollowPreset(kSteps) {}

void AP_BulletFollowPreset1::reflect(ws::TypeBuilder<AP_BulletFollowPreset1>& t) { reflectFields(t); }

}  // namespace wildscope
