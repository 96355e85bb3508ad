// Holds a health bar panel over its animal on screen: the panel's anchored position follows the
// main camera's view of a point `Height` metres above `Anchor` (the animal's head zone, so the bar
// drops with a grazing head; the animal itself when unset). Work is done only while the panel is
// shown (the bar shows it after the first hit).
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class HealthBarAnchor : public ws::Component {
public:
    /// The panel, anchored at its canvas's bottom-left corner.
    ws::Ref<ws::RectTransform> Panel;
    ws::Ref<ws::SceneObject> Anchor;
    float Height = 2;

    void onLateFrame() override;

    static void reflect(ws::TypeBuilder<HealthBarAnchor>& t);
};

}  // namespace wildscope
