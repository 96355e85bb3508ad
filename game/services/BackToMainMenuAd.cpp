#include "game/services/BackToMainMenuAd.h"

namespace wildscope {

void BackToMainMenuAd::onEnable() {
    // The first showing in a run has no interstitial; every return to the menu has one.
    if (isBack) TolvaraAds::Instance()->ShowInterstitial();
    TolvaraAds::Instance()->ShowSmartBanner();
    isBack = true;
}

}  // namespace wildscope
