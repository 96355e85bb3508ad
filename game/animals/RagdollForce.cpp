/*
 * Sets startingVelocity once, at start, on the rigid bodies found in the object's hierarchy;
 * changing the field afterwards does not touch them.
 */
#include "game/animals/RagdollForce.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace wildscope {

void RagdollForce::onStart() {
    for (ws::Rigidbody* b : object().getComponentsInChildren<ws::Rigidbody>()) b->setVelocity(startingVelocity);
}

void RagdollForce::reflect(ws::TypeBuilder<RagdollForce>& t) { t.field("startingVelocity", &RagdollForce::startingVelocity); }

}  // namespace wildscope
