/*
 * Passes its own object and sceneIndex to the ad facade on enable and again on disable, so show
 * and hide name the same icon; without a facade only the log line is written.
 */
#include "game/services/MoreAppsAdIcon.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace wildscope {

void MoreAppsAdIcon::onEnable() {
    if (auto ads = TolvaraAds::Instance()) ads->MoreAppsShowAdIcon(&object(), sceneIndex);
    ws::Log::info("MoreAppsAdIcon OnEnable");
}

void MoreAppsAdIcon::onDisable() {
    if (auto ads = TolvaraAds::Instance()) ads->MoreAppsHideAdIcon(&object(), sceneIndex);
    ws::Log::info("MoreAppsAdIcon OnDisable");
}

void MoreAppsAdIcon::reflect(ws::TypeBuilder<MoreAppsAdIcon>& t) { t.field("sceneIndex", &MoreAppsAdIcon::sceneIndex); }

}  // namespace wildscope
