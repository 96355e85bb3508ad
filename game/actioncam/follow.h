// Holds the game's aim-lock flag: true while the next or current shot is locked on a target and
// followed. As a preset it only raises the flag when the bullet sees a target.
// Depends on AS_ActionPreset.
#pragma once

#include "game/actioncam/AS_ActionPreset.h"

namespace wildscope {

class follow : public AS_ActionPreset {
public:
    /// The aim-lock flag.
    static inline bool followChk = false;

    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;

    static void reflect(ws::TypeBuilder<follow>& t);
};

}  // namespace wildscope
