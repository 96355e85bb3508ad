/*
 * Wraps the damage number in a ws::Value and invokes onDamage with it, so the bindings decide who
 * reacts.
 */
#include "game/animals/DamageEvent.h"

#include "engine/core/Reflection.h"
#include "engine/ui/UiEventCodec.h"

namespace wildscope {

void DamageEvent::ApplyDamage(float damage) { onDamage.invoke(ws::Value(damage)); }

void DamageEvent::reflect(ws::TypeBuilder<DamageEvent>& t) {
    t.field("onDamage", &DamageEvent::onDamage).method("ApplyDamage", &DamageEvent::ApplyDamage);
}

}  // namespace wildscope
