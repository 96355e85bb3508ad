// An icon-ad frame: while its object is shown the facade draws an icon ad over it, at the
// facade's scene placement. Other ad slots hide and show it through hideSteps() and showSteps().
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/services/TolvaraAds.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class TolvaraIconAd : public ws::Component {
public:
    /// Not read: the facade's SceneIndex is the placement.
    int sceneIndex = 0;

    void onEnable() override { showSteps(); }
    void onDisable() override { hideSteps(); }
    /// Shows the icon ad (when the scene has a facade) and logs.
    void showSteps();
    /// Removes the icon ad (when the scene has a facade) and logs.
    void hideSteps();

    static void reflect(ws::TypeBuilder<TolvaraIconAd>& t);
};

}  // namespace wildscope
