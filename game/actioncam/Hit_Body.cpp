/*
 * Turns a bullet hit into score, damage, sound and decay effect, in that order. The score goes
 * through the virtual scoreShot, so a derived zone changes the count and keeps the rest. Without a
 * damage manager the other steps still run.
 */
#include "game/actioncam/Hit_Body.h"

#include "engine/core/Reflection.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Transform.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/levelplay/GamePlay_UI_Handler.h"

namespace wildscope {

void Hit_Body::onCreate() {
    // receiverOf looks for the receiver on the struck collider's own object, so the capsule has to
    // sit here.
    if (!object().getComponent<ws::CapsuleCollider>()) object().addComponent<ws::CapsuleCollider>();
    AS_BulletHiter::onCreate();
}

void Hit_Body::onStart() {
    // Needs RootObject, which the base onCreate fills in when the scene left it empty.
    if (!damageManage && RootObject) damageManage = RootObject->getComponent<DamageManager>();
}

void Hit_Body::scoreShot() {
    if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->BodyShotScore();
}

void Hit_Body::OnHit(const ws::RaycastHit& hit, AS_Bullet& bullet) {
    scoreShot();
    const float distance = ws::distance(bullet.pointShoot, hit.point);
    if (damageManage) {
        // The cast drops the fraction: 25 damage times 1.5 is 37.5 and is passed on as 37.
        const int damage = int(DamageMult * float(bullet.Damage));
        damageManage->ApplyDamage(damage, bullet.transform().forward() * float(bullet.HitForce), distance, Suffix);
    }
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Body::reflect(ws::TypeBuilder<Hit_Body>& t) {
    t.field("Suffix", &Hit_Body::Suffix)
        .field("DamageMult", &Hit_Body::DamageMult)
        .field("damageManage", &Hit_Body::damageManage);
}

}  // namespace wildscope
