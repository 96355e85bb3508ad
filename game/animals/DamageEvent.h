// Passes the damage a bullet sends up the hierarchy of the zone it hit ("ApplyDamage") on to
// the scene's bindings, e.g. the animal's own AI and its health bar.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiEvent.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class DamageEvent : public ws::Component {
public:
    /// Called with the damage; a binding without an argument receives it.
    ws::UiEvent onDamage;

    void ApplyDamage(float damage);

    static void reflect(ws::TypeBuilder<DamageEvent>& t);
};

}  // namespace wildscope
