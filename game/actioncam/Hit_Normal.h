// The receiver of targets that only sound and leave an effect when hit (no score, no damage).
// Depends on AS_BulletHiter.
#pragma once

#include "game/actioncam/AS_BulletHiter.h"

namespace wildscope {

class Hit_Normal : public AS_BulletHiter {
public:
    void OnHit(const ws::RaycastHit& hit, AS_Bullet& bullet) override;
    static void reflect(ws::TypeBuilder<Hit_Normal>& t);
};

}  // namespace wildscope
