/*
 * On start-up the overlay is fetched from the game controller's HUD; a player's entry then shows
 * it, schedules its hiding and passes the damage on to the player's health component.
 */
#include "game/animals/damageGiver.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/animals/DamageCharacter.h"
#include "game/levelplay/GamePlay_UI_Handler.h"

namespace wildscope {

void damageGiver::onStart() {
    ws::SceneObject* gc = ws::findWithTag("GameController");
    auto* hud = gc ? gc->getComponent<GamePlay_UI_Handler>() : nullptr;
    // Replaces whatever the field held; without a controller or handler the earlier value stays.
    if (hud) DamageImage = hud->BloodImage;
}

void damageGiver::onTriggerEnter(ws::Collider& other) {
    ws::SceneObject& o = other.object();
    ws::Log::info("Trigger " + o.tag());
    if (!o.compareTag("Player")) return;
    if (DamageImage) DamageImage->setActive(true);
    // Looked up by name, so this string must match the method registered in reflect.
    invokeLater("HideImage", 1);
    auto* health = o.getComponent<DamageCharacter>();
    // The tagged collider may sit below the object holding the health.
    if (!health) health = o.getComponentInParent<DamageCharacter>();
    // DamageHealth sets the amount, 10 by default, not DamageToGive.
    if (health) health->ApplyDamage(float(DamageHealth));
}

void damageGiver::onDestroy() { ws::Log::info("Script was destroyed"); }

void damageGiver::HideImage() {
    if (DamageImage) DamageImage->setActive(false);
}

void damageGiver::reflect(ws::TypeBuilder<damageGiver>& t) {
    t.field("DamageToGive", &damageGiver::DamageToGive)
        .field("DamageImage", &damageGiver::DamageImage)
        .field("HitFx", &damageGiver::HitFx)
        .field("DamageHealth", &damageGiver::DamageHealth)
        .method("HideImage", &damageGiver::HideImage);
}

}  // namespace wildscope
