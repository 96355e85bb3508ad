// The game's own bullet follow: a short ride beside the bullet from the other side, ending two seconds after the hit.
// Depends on AS_ActionPreset, AS_ActionCamera.
#pragma once

#include "game/actioncam/AS_ActionPreset.h"

namespace wildscope {

class BulletFollower : public AS_ActionPreset {
public:
    /// Side and back offset of the camera from the bullet, units.
    float ZoomMulti = 1;

    void Shoot(ws::SceneObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;
    void bulleFollow() {}

    static void reflect(ws::TypeBuilder<BulletFollower>& t);
};

}  // namespace wildscope
