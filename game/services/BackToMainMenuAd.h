// The main menu's ad slot: the smart banner every time it is shown, and an interstitial every
// time but the first in a run of the app.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/services/TolvaraAds.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class BackToMainMenuAd : public ws::Component {
public:
    /// The main menu has been shown before in this run.
    static inline bool isBack = false;

    void onEnable() override;
};

}  // namespace wildscope
