/*
 * Passes the tag of a touched segment to Coins_manager, from a trigger or a solid contact alike.
 * The flag string1 chooses which of the manager's two tag slots is filled; nothing is paid here.
 */
#include "game/rewards/PrioritiesWheel.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "game/rewards/Coins_manager.h"

namespace wildscope {

void PrioritiesWheel::onTriggerEnter2D(ws::Collider2D& other) { OnSegment(other.object().tag()); }

void PrioritiesWheel::onCollisionEnter2D(const ws::Collision2D& c) {
    if (c.other) OnSegment(c.other->tag());
}

void PrioritiesWheel::OnSegment(const std::string& tag) {
    ws::Log::info(tag);
    Coins_manager& cm = *Coins_manager::instance;
    if (string1) {
        cm.string1 = tag;
        // The delay leaves the other pointer a second to fill string2 before compare is called by
        // name.
        cm.invokeLater("compare", 1.0f);
    } else {
        cm.string2 = tag;
        ws::Log::info(std::string("else  ") + flagText(string1));
    }
}

void PrioritiesWheel::reflect(ws::TypeBuilder<PrioritiesWheel>& t) {
    t.field("string1", &PrioritiesWheel::string1).method("OnSegment", &PrioritiesWheel::OnSegment);
}

}  // namespace wildscope
