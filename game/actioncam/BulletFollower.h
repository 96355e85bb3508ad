// The game's own bullet follow: a short ride beside the bullet from the other side, ending two seconds after the hit.
// Depends on FollowPreset.
#pragma once

#include "game/actioncam/FollowPreset.h"

namespace wildscope {

class BulletFollower : public FollowPreset {
public:
    BulletFollower();
    void bulleFollow() {}

    static void reflect(ws::TypeBuilder<BulletFollower>& t);
};

}  // namespace wildscope
