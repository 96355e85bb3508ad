/*
 * Looks up the object's Animation once at start and slows its "Death" state, if there is one,
 * before playing it; without an Animation nothing happens.
 */
#include "game/animals/dinoDie.h"

#include "engine/animation/AnimationState.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace wildscope {

void dinoDie::onStart() {
    anim = object().getComponent<ws::Animation>();
    if (!anim) return;
    if (ws::AnimationState* s = anim->state("Death")) s->speed = 0.5f;
    anim->play("Death");
}

void dinoDie::reflect(ws::TypeBuilder<dinoDie>& t) { t.field("anim", &dinoDie::anim); }

}  // namespace wildscope
