// A pop-up panel's ad slot: interstitial (and a big banner unless the scene shows a native ad)
// when shown, the smart banner back when hidden; the scene's icon ad is hidden meanwhile.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/services/TolvaraAds.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PanelAds : public ws::Component {
public:
    /// Which big banner to show.
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(ws::TypeBuilder<PanelAds>& t);
};

}  // namespace wildscope
