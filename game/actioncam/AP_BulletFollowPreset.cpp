/*
 * Supplies only the numbers of this preset: the constructor hands kSteps to FollowPreset, which
 * does the work, and reflect lists the shared fields for this type.
 */
#include "game/actioncam/AP_BulletFollowPreset.h"

#include "engine/core/Reflection.h"

namespace wildscope {

namespace {
constexpr FollowSteps kSteps{
    .action = 10, .firstSlowNow = true, .firstSlowFor = 3, .dist = 0.1f,
    .firstOffset = {-1, 0, 0}, .detectOffset = {-1, 0, 0}, .hitAction = 0.1f, .hitSlow = 0.15f, .hitSlowFor = 2.5f};
}

AP_BulletFollowPreset::AP_BulletFollowPreset() : FollowPreset(kSteps) {}

void AP_BulletFollowPreset::reflect(ws::TypeBuilder<AP_BulletFollowPreset>& t) { reflectFields(t); }

}  // namespace wildscope
