// The more-games button of a menu panel: at start it binds its own button to the more-apps link
// of the advertising facade registered at that moment. Depends on TolvaraAds. Limits: a facade
// set up later is not picked up; with none at start, a press logs a missing-reference error.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class MoreGames : public ws::Component {
public:
    /// The button on this component's own object, found at start.
    ws::Ref<ws::Button> MoreAppsButton;

    void onStart() override;

    static void reflect(ws::TypeBuilder<MoreGames>& t);
};

}  // namespace wildscope
