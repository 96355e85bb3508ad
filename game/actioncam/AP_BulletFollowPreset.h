// Rides beside the bullet in deep slow motion from launch, trails the target once it is close and jumps to the hit point.
// Depends on FollowPreset.
#pragma once

#include "game/actioncam/FollowPreset.h"

namespace wildscope {

class AP_BulletFollowPreset : public FollowPreset {
public:
    AP_BulletFollowPreset();

    static void reflect(ws::TypeBuilder<AP_BulletFollowPreset>& t);
};

}  // namespace wildscope
