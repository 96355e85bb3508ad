/*
 * Looks up the clip player at start, applies the speed where it can, and schedules the removal
 * whether or not a player or state was found.
 */
#include "game/levelplay/DestroyObject.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"

namespace wildscope {

void DestroyObject::onStart() {
    anim = ws::Ref<ws::Animation>(object().getComponent<ws::Animation>());
    // An object without a clip player is accepted silently; only a player lacking the state is
    // logged.
    if (anim) {
        if (ws::AnimationState* s = anim->state("deer_died")) s->speed = animationSpeed;
        else ws::Log::error("DestroyObject: '" + objectName() + "' has no animation state \"deer_died\"");
    }
    ws::destroy(&object(), kLifetime);
}

void DestroyObject::reflect(ws::TypeBuilder<DestroyObject>& t) {
    t.field("anim", &DestroyObject::anim).field("animationSpeed", &DestroyObject::animationSpeed);
}

}  // namespace wildscope
