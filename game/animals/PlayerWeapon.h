// The player's close-range blow: a click on a near animal lands after a short delay.
// Depends on Tarvel_Animal_AI (the damage), the main camera and physics ray casts.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PlayerWeapon : public ws::Component {
public:
    ws::Ref<ws::SceneObject> bloodEffect;
    bool useBloodEffect = false;
    ws::Ref<ws::SceneObject> hitOtherEffect;
    std::string predatorTagName = "Predator";
    std::string preyTagName = "Huntable";
    std::string surfaceName1 = "Untagged";
    std::string surfaceName2 = "Terrain";
    float attackDistance = 4;
    float attackDelay = 0.7f;
    float damage = 5;
    float attackTime = 1;
    std::vector<ws::Ref<ws::AudioClip>> impactHitAnimalSounds;
    std::vector<ws::Ref<ws::AudioClip>> impactHitOtherSounds;
    bool calculatedHit = false;
    ws::RaycastHit hit;
    float timer = 0;
    float attackTimer = 0;
    ws::Ref<ws::AudioSource> audio_Source;

    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;

    static void reflect(ws::TypeBuilder<PlayerWeapon>& t);

private:
    void playRandom(const std::vector<ws::Ref<ws::AudioClip>>& clips);
};

}  // namespace wildscope
