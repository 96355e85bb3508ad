// A quick cut: a short slow-down at launch, the camera waits at the target and the action ends two seconds later.
// Depends on AS_ActionPreset, AS_ActionCamera.
#pragma once

#include "game/actioncam/AS_ActionPreset.h"

namespace wildscope {

class AP_FastHit : public AS_ActionPreset {
public:
    /// Side and back offset of the camera from the bullet, units.
    float ZoomMulti = 1;

    void Shoot(ws::SceneObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;

    static void reflect(ws::TypeBuilder<AP_FastHit>& t);
};

}  // namespace wildscope
