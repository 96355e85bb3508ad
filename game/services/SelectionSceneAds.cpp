/*
 * Requests an interstitial, then the smart banner, on each enable.
 */
#include "game/services/SelectionSceneAds.h"

namespace wildscope {

void SelectionSceneAds::onEnable() {
    TolvaraAds::Instance()->ShowInterstitial();
    TolvaraAds::Instance()->ShowSmartBanner();
}

}  // namespace wildscope
