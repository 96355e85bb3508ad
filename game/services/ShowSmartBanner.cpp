/*
 * Requests the smart banner each time the component is enabled.
 */
#include "game/services/ShowSmartBanner.h"

namespace wildscope {

void ShowSmartBanner::onEnable() { TolvaraAds::Instance()->ShowSmartBanner(); }

}  // namespace wildscope
