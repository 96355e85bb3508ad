// A scripted trigger volume: when the player walks in, it acts on the words in its own object's
// name (case-sensitive; several may apply, in a fixed order): collect, checkpoint, bridge fall,
// plank animations, hide itself, a log line, fire objects. Colliders not tagged "Player" are
// ignored. Depends on the physics trigger callbacks, Animator, Rigidbody and AudioSource.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class triggerscript : public ws::Component {
public:
    /// Objects whose animators (on them or a parent) are switched on.
    ws::Ref<ws::SceneObject> bridgeAnimator;
    ws::Ref<ws::SceneObject> downPlank;
    ws::Ref<ws::SceneObject> upPlank;
    /// The collect effect and the checkpoint effect.
    ws::Ref<ws::SceneObject> Hitparticle;
    ws::Ref<ws::SceneObject> Hitparticle1;
    ws::Ref<ws::AudioSource> coinAudio;
    ws::Ref<ws::AudioSource> checkpointClip;
    /// Shown by a "fireopener" trigger.
    std::vector<ws::Ref<ws::SceneObject>> fireOpeners;
    // Carried for the scene editor.
    ws::Ref<ws::SceneObject> rotatingPlane;
    ws::Ref<ws::SceneObject> mainCamera;

    void onTriggerEnter(ws::Collider& other) override;
    /// The trigger's actions for `other` entering (nothing unless it is tagged "Player").
    void entered(const ws::SceneObject& other);
    /// Lets the rigid body on this object or a parent fall under physics.
    void bridgeRigidBody1();

    static void reflect(ws::TypeBuilder<triggerscript>& t);

private:
    void enableAnimator(const ws::Ref<ws::SceneObject>& on, const char* field);
};

}  // namespace wildscope
