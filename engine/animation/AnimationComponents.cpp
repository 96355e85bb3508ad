/*
 * Adds the clip player and the state machine to the given type registry under fixed names.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"

namespace ws {

void registerAnimationComponents(TypeRegistry& types) {
    types.add<Animation>("Animation");
    types.add<Animator>("Animator");
}

}  // namespace ws
