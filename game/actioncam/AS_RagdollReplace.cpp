/*
 * Falls back at start to the topmost ancestor, leaving a LootAtObject set in the scene as it is.
 */
#include "game/actioncam/AS_RagdollReplace.h"

#include "engine/core/Reflection.h"

namespace wildscope {

void AS_RagdollReplace::onStart() {
    if (!LootAtObject) LootAtObject = &object().root();
}

void AS_RagdollReplace::reflect(ws::TypeBuilder<AS_RagdollReplace>& t) {
    t.field("LootAtObject", &AS_RagdollReplace::LootAtObject);
}

}  // namespace wildscope
