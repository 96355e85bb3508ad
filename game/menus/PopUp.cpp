/*
 * Copies text_to_show into the widget on enabling, so a text changed while shown appears at the
 * next enabling.
 */
#include "game/menus/PopUp.h"

#include "engine/core/Reflection.h"

namespace wildscope {

void PopUp::onEnable() {
    pop_up_panel->setActive(true);
    pop_up_text->text = text_to_show;
}

void PopUp::reflect(ws::TypeBuilder<PopUp>& t) {
    t.field("pop_up_panel", &PopUp::pop_up_panel)
        .field("text_to_show", &PopUp::text_to_show)
        .field("pop_up_text", &PopUp::pop_up_text);
}

}  // namespace wildscope
