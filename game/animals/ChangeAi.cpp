/*
 * Watches the distance to the object tagged "Player" and, once it is short enough, swaps this
 * animal for a copy of AggrasiveModel. onStart caches the components and the player; onFrame does
 * the check and the swap, which ends this object.
 */
#include "game/animals/ChangeAi.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "game/animals/Tarvel_Animal_AI.h"

namespace wildscope {

void ChangeAi::onStart() {
    navAgent = object().getComponent<ws::NavMeshAgent>();
    animalAI = object().getComponent<Tarvel_Animal_AI>();
    Target = ws::findWithTag("Player");
}

void ChangeAi::onFrame() {
    // Looked up again only when the player went away, as the guard does: a scene walk each frame
    // costs the whole animal frame.
    if (!Target || !Target->activeInHierarchy()) Target = ws::findWithTag("Player");
    if (!Target) return;
    distance = (Target->transform().position() - transform().position()).length();
    // The limit itself counts as far: with the default 25, a distance of 25 does nothing and 24.9
    // triggers the swap. Height differences count too, as the distance is three-dimensional.
    if (distance >= max_followdistance) return;
    if (navAgent && !navAgent->enabled()) navAgent->setEnabled(true);
    ws::Log::info("Its Working Change");
    // The copy takes this animal's position and rotation, so it is made before the animal is
    // destroyed. With no model set, the animal is still removed.
    if (AggrasiveModel) ws::instantiate(*AggrasiveModel, transform().position(), transform().rotation());
    ws::destroy(&object());
}

void ChangeAi::onBecameInvisible() { ws::Log::info("visible"); }

void ChangeAi::reflect(ws::TypeBuilder<ChangeAi>& t) {
    t.field("navAgent", &ChangeAi::navAgent)
        .field("distance", &ChangeAi::distance)
        .field("AggrasiveModel", &ChangeAi::AggrasiveModel)
        .field("Target", &ChangeAi::Target)
        .field("animalAI", &ChangeAi::animalAI)
        .field("max_followdistance", &ChangeAi::max_followdistance);
}

}  // namespace wildscope
