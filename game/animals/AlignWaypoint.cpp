/*
 * Resets its object's height to the terrain each frame, and also registers the fields of two
 * components that have no behaviour of their own.
 */
#include "game/animals/AlignWaypoint.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/terrain/Terrain.h"

namespace wildscope {

void AlignWaypoint::onFrame() {
    ws::Terrain* t = ws::Terrain::find();
    // Without an active terrain the object stays where it is.
    if (!t || !t->isActiveAndEnabled()) return;
    ws::Vec3 p = transform().position();
    // Only y changes, so the marker keeps its x and z.
    p.y = t->worldHeight(p);
    transform().setPosition(p);
}

void AlignWaypoint::reflect(ws::TypeBuilder<AlignWaypoint>&) {}

void Animal_Detection::reflect(ws::TypeBuilder<Animal_Detection>&) {}

void HitEffect::reflect(ws::TypeBuilder<HitEffect>& t) {
    t.field("Effect", &HitEffect::Effect).field("DestroyAfter", &HitEffect::DestroyAfter);
}

}  // namespace wildscope
