// As AP_BulletFollowPreset, a little farther back, rising above the target near the end and holding the hit for two seconds.
// Depends on FollowPreset.
#pragma once

#include "game/actioncam/FollowPreset.h"

namespace wildscope {

class AP_BulletFollowPreset1 : public FollowPreset {
public:
    AP_BulletFollowPreset1();

    static void reflect(ws::TypeBuilder<AP_BulletFollowPreset1>& t);
};

}  // namespace wildscope
