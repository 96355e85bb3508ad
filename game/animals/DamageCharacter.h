// Hit points of the player and of hostile animals: takes damage, keeps its bar in step and, on
// death, swaps in the dead body; the player's death fails the level, an enemy's counts a kill.
// Depends on GamePlay_UI_Handler and ObjectiveHandler.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class DamageCharacter : public ws::Component {
public:
    float TotalHealth = 100;
    float currentHealth = 0;
    ws::Ref<ws::SceneObject> DeathObject;
    /// Its parent object is the panel shown and hidden.
    ws::Ref<ws::Image> HealthBar;
    ws::Ref<ws::AudioClip> hitsound;
    ws::Ref<ws::AudioClip> deadSound;
    ws::Ref<ws::AudioSource> audioSource;
    bool PlayerDied = false;

    void onStart() override;

    /// Damage from bullets, animal attacks and damage volumes.
    void ApplyDamage(float damageReceived);
    /// The same with the per-animal reactions; reached from scene wiring.
    void Damage(float damageReceived);
    void Death();
    void Fail();

    static void reflect(ws::TypeBuilder<DamageCharacter>& t);

private:
    void showBar(bool on);
    void subtract(float damageReceived);
    void playOnce(const ws::Ref<ws::AudioClip>& clip);
};

}  // namespace wildscope
