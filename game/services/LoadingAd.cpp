/*
 * Requests one of two big banners on enable and hides the icon ad if the scene has one; the banner
 * is taken down on destruction, so merely disabling the object leaves it up.
 */
#include "game/services/LoadingAd.h"

#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "game/services/TolvaraIconAd.h"

namespace wildscope {

void LoadingAd::onEnable() {
    if (BigBannerPostion == BannerPostion::TopRight) TolvaraAds::Instance()->ShowBigBannerTopRight();
    else TolvaraAds::Instance()->ShowBigBannerTopLeft();
    if (auto* icon = ws::findObjectOfType<TolvaraIconAd>()) icon->hideSteps();
}

void LoadingAd::onDestroy() { TolvaraAds::Instance()->HideBanner(); }

void LoadingAd::reflect(ws::TypeBuilder<LoadingAd>& t) { t.field("BigBannerPostion", &LoadingAd::BigBannerPostion); }

}  // namespace wildscope
