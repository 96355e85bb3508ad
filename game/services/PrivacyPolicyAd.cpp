/*
 * Clears ads away while the component is enabled: onEnable hides the banner and the scene's icon
 * ad, and onDisable asks for both again.
 */
#include "game/services/PrivacyPolicyAd.h"

#include "engine/scene/World.h"
#include "game/services/TolvaraIconAd.h"

namespace wildscope {

void PrivacyPolicyAd::onEnable() {
    TolvaraAds::Instance()->HideBanner();
    if (auto* icon = ws::findObjectOfType<TolvaraIconAd>()) icon->hideSteps();
}

void PrivacyPolicyAd::onDisable() {
    TolvaraAds::Instance()->ShowSmartBanner();
    if (auto* icon = ws::findObjectOfType<TolvaraIconAd>()) icon->showSteps();
}

}  // namespace wildscope
