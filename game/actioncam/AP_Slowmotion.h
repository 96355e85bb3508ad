// A slow launch seen from behind the bullet; the hit ends the action at once.
// Depends on AS_ActionPreset, AS_ActionCamera.
#pragma once

#include "game/actioncam/AS_ActionPreset.h"

namespace wildscope {

class AP_Slowmotion : public AS_ActionPreset {
public:
    /// Side and back offset of the camera from the bullet, units.
    float ZoomMulti = 1;

    void Shoot(ws::SceneObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;

    static void reflect(ws::TypeBuilder<AP_Slowmotion>& t);
};

}  // namespace wildscope
