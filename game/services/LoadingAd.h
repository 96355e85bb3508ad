// A loading screen's ad slot: a big banner while shown (and the icon ad hidden); the banner
// goes when the screen is removed.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/services/TolvaraAds.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class LoadingAd : public ws::Component {
public:
    /// Which big banner to show.
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;

    void onEnable() override;
    void onDestroy() override;

    static void reflect(ws::TypeBuilder<LoadingAd>& t);
};

}  // namespace wildscope
