// The body zone of an animal: counts a body shot on the HUD and takes the bullet's damage times
// DamageMult from the animal's damage manager, then sounds and leaves its decay effect.
// Hit_Head is the same zone with other defaults and the head-shot count.
// Depends on AS_BulletHiter, DamageManager, GamePlay_UI_Handler.
#pragma once

#include "engine/scene/Component.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/animals/DamageManager.h"

namespace wildscope {

class Hit_Body : public AS_BulletHiter {
public:
    /// Kind of hit passed to the damage manager (0 body, 2 head).
    int Suffix = 0;
    /// Multiplier on the bullet's Damage.
    float DamageMult = 1;
    /// The animal's damage manager; found on RootObject at start when not set.
    ws::Ref<DamageManager> damageManage;

    void onCreate() override;
    void onStart() override;
    void OnHit(const ws::RaycastHit& hit, AS_Bullet& bullet) override;

    static void reflect(ws::TypeBuilder<Hit_Body>& t);

protected:
    /// Counts the shot on the HUD.
    virtual void scoreShot();
};

}  // namespace wildscope
