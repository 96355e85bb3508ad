/*
 * Shows a native ad in this component's object on enable and hides it on disable.
 */
#include "game/services/TolvaraNativeAd.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace wildscope {

void TolvaraNativeAd::onEnable() {
    if (auto ads = TolvaraAds::Instance()) ads->ShowNativeAd(&object());
    ws::Log::info("TolvaraNativeAd OnEnable");
}

void TolvaraNativeAd::onDisable() {
    // Hiding passes no frame: the facade works from the active scene's placement.
    if (auto ads = TolvaraAds::Instance()) ads->HideNativeAd();
    ws::Log::info("TolvaraNativeAd OnDisable");
}

void TolvaraNativeAd::reflect(ws::TypeBuilder<TolvaraNativeAd>& t) { t.field("sceneIndex", &TolvaraNativeAd::sceneIndex); }

}  // namespace wildscope
