/*
 * Passes its own scene object to the facade as the frame, both to show and to remove the icon ad;
 * the log line is written even without a facade.
 */
#include "game/services/TolvaraIconAd.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace wildscope {

void TolvaraIconAd::showSteps() {
    if (auto ads = TolvaraAds::Instance()) ads->ShowAdIcon(&object());
    ws::Log::info("TolvaraIconAd OnEnable");
}

void TolvaraIconAd::hideSteps() {
    if (auto ads = TolvaraAds::Instance()) ads->HideAdIcon(&object());
    ws::Log::info("TolvaraIconAdOnDisable");
}

void TolvaraIconAd::reflect(ws::TypeBuilder<TolvaraIconAd>& t) { t.field("sceneIndex", &TolvaraIconAd::sceneIndex); }

}  // namespace wildscope
