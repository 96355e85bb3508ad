// Registration of the animation area's component types: Animation (the clip player) and Animator
// (the state machine). Their assets' loaders come with the AnimationModule.
#pragma once

namespace ws {

class TypeRegistry;

/// Registers Animation and Animator.
void registerAnimationComponents(TypeRegistry& types);

}  // namespace ws
