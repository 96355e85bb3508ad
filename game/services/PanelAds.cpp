/*
 * Switches the scene's ads as a panel comes and goes. Enabling hides the icon ad, shows a big
 * banner if no native ad is found, and then requests the interstitial; disabling brings back the
 * smart banner and the icon.
 */
#include "game/services/PanelAds.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "game/services/TolvaraIconAd.h"
#include "game/services/TolvaraNativeAd.h"

namespace wildscope {

void PanelAds::onEnable() {
    if (auto* icon = ws::findObjectOfType<TolvaraIconAd>()) icon->hideSteps();
    // A native ad already fills the screen's ad space: no big banner beside it.
    if (!ws::findObjectOfType<TolvaraNativeAd>()) {
        if (BigBannerPostion == BannerPostion::TopRight) TolvaraAds::Instance()->ShowBigBannerTopRight();
        else TolvaraAds::Instance()->ShowBigBannerTopLeft();
    }
    TolvaraAds::Instance()->ShowInterstitial();
}

void PanelAds::onDisable() {
    TolvaraAds::Instance()->ShowSmartBanner();
    // Looked up afresh each time, so a scene without an icon ad is simply skipped.
    if (auto* icon = ws::findObjectOfType<TolvaraIconAd>()) icon->showSteps();
    ws::Log::info("OnDisable In PanelAds");
}

void PanelAds::onDestroy() {
    // Destruction hides the icon ad again, even if an earlier disable had shown it.
    if (auto* icon = ws::findObjectOfType<TolvaraIconAd>()) icon->hideSteps();
    ws::Log::info("OnDestroy In PanelAds");
}

void PanelAds::reflect(ws::TypeBuilder<PanelAds>& t) { t.field("BigBannerPostion", &PanelAds::BigBannerPostion); }

}  // namespace wildscope
