/*
 * Both damage entries, ApplyDamage and Damage, show the bar and then go through subtract, which
 * lowers currentHealth, redraws the bar and calls Death at zero or below. Death hides the bar and
 * branches on the object's tag: Player leads to Fail and a stopped clock, Enemy to the objective
 * count. The bar, sounds, dead body and handlers are each checked before use, so an object may
 * lack them.
 */
#include "game/animals/DamageCharacter.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/levelplay/HitFeedback.h"
#include "game/levelplay/ObjectiveHandler.h"

namespace wildscope {

// Overwrites a currentHealth stored in the scene, so life starts full.
void DamageCharacter::onStart() {
    PlayerDied = false;
    currentHealth = TotalHealth;
    if (HealthBar) HealthBar->setFillAmount(currentHealth / TotalHealth);
}

void DamageCharacter::showBar(bool on) {
    if (!HealthBar) return;
    if (ws::SceneObject* panel = HealthBar->object().parent()) panel->setActive(on);
}

// Stays silent unless both the clip and the source are set.
void DamageCharacter::playOnce(const ws::Ref<ws::AudioClip>& clip) {
    if (clip && audioSource) audioSource->playOneShot(clip.getOrNull());
}

// With TotalHealth 100 and currentHealth 100, a hit of 30 leaves 70 and a fill of 0.7. PlayerDied
// keeps a dead player from dying again on later hits.
void DamageCharacter::subtract(float damageReceived) {
    currentHealth -= damageReceived;
    if (HealthBar) HealthBar->setFillAmount(currentHealth / TotalHealth);
    if (currentHealth <= 0 && !PlayerDied) Death();
}

void DamageCharacter::ApplyDamage(float damageReceived) {
    // On this path only the player makes a sound; Damage plays the clip whatever the tag.
    if (object().compareTag("Player")) playOnce(hitsound);
    showBar(true);
    ws::Log::info("DamageCalled");
    subtract(damageReceived);
}

void DamageCharacter::Damage(float damageReceived) {
    playOnce(hitsound);
    showBar(true);
    ws::Log::info("DamageCalled");
    const std::string& name = object().name();
    // A substring match, so a name with something added, such as Lion(Clone), still counts; case
    // matters.
    if (name.find("Lion") != std::string::npos) {
        ws::Log::info("its Lion man");
        if (auto* a = object().getComponent<ws::Animator>()) a->setTrigger("Hit");
    }
    if (name.find("Tiger") != std::string::npos) ws::Log::info("its tiger man");
    subtract(damageReceived);
}

void DamageCharacter::Death() {
    showBar(false);
    // Passes 0 points, since no score is worked out here.
    if (!object().compareTag("Player")) HitFeedback::kill(0, transform().position());
    if (DeathObject) {
        ws::instantiate(*DeathObject, transform().position(), transform().rotation());
        ws::destroy(&object());
    }
    if (object().compareTag("Player")) {
        playOnce(deadSound);
        Fail();
        PlayerDied = true;
        // Scaled time stands still from here until something sets the scale again.
        ws::Time::setTimeScale(0);
        ws::Log::info("PlayerDied");
    }
    if (object().compareTag("Enemy")) {
        if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
        playOnce(deadSound);
    }
}

void DamageCharacter::Fail() {
    if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->Level_Failed();
    else ws::Log::error("DamageCharacter: no GamePlay_UI_Handler to fail the level");
}

void DamageCharacter::reflect(ws::TypeBuilder<DamageCharacter>& t) {
    t.field("TotalHealth", &DamageCharacter::TotalHealth)
        .field("currentHealth", &DamageCharacter::currentHealth)
        .field("DeathObject", &DamageCharacter::DeathObject)
        .field("HealthBar", &DamageCharacter::HealthBar)
        .field("hitsound", &DamageCharacter::hitsound)
        .field("deadSound", &DamageCharacter::deadSound)
        .field("audioSource", &DamageCharacter::audioSource)
        .field("PlayerDied", &DamageCharacter::PlayerDied)
        .method("ApplyDamage", &DamageCharacter::ApplyDamage)
        .method("Damage", &DamageCharacter::Damage)
        .method("Death", &DamageCharacter::Death)
        .method("Fail", &DamageCharacter::Fail);
}

}  // namespace wildscope
