// A pop-up text panel: whenever the component is enabled it shows its panel with its text.
// Depends on a panel object and a text widget from the scene.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PopUp : public ws::Component {
public:
    ws::Ref<ws::SceneObject> pop_up_panel;
    std::string text_to_show;  ///< set in the scene
    ws::Ref<ws::Text> pop_up_text;

    void onEnable() override;

    static void reflect(ws::TypeBuilder<PopUp>& t);
};

}  // namespace wildscope
