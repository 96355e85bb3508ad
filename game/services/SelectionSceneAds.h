// A selection screen's ad slot: an interstitial, then the smart banner, whenever it is shown.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/services/TolvaraAds.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class SelectionSceneAds : public ws::Component {
public:
    void onEnable() override;
};

}  // namespace wildscope
