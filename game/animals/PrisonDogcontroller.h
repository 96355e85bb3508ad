// A guard animal: chases the player with a navigation agent, faces it within reach and attacks
// in a fixed rhythm, switching its bite collider on and off between bark and attack sounds.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PrisonDogcontroller : public ws::Component {
public:
    ws::Ref<ws::Animator> animator;
    ws::Ref<ws::NavMeshAgent> navAgent;
    ws::Ref<ws::AudioSource> audio;
    float distance = 0;
    ws::Ref<ws::SceneObject> Target;
    bool dead = false;
    float navstopdistance = 2;
    bool canPunch = false;
    bool punch = false;
    float punchRate = 0;
    float rate = 0;
    float YPrevAngle = 0;
    float m_Yaw = 0;
    float max_followdistance = 25;
    ws::Ref<ws::CapsuleCollider> enemycol;
    ws::Ref<ws::AudioClip> barksound;
    ws::Ref<ws::AudioClip> runningsound;
    ws::Ref<ws::AudioClip> attacksound;

    void onStart() override;
    void onFrame() override;
    void re_oncollider();
    void re_offcollider();

    static void reflect(ws::TypeBuilder<PrisonDogcontroller>& t);
};

}  // namespace wildscope
