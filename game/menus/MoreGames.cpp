#include "game/menus/MoreGames.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/services/TolvaraAds.h"

namespace wildscope {

void MoreGames::onStart() {
    MoreAppsButton = object().getComponent<ws::Button>();
    // Bound to the facade of this moment; a later replacement is not followed.
    ws::Ref<TolvaraAds> ads = TolvaraAds::Instance();
    MoreAppsButton->onClick.addListener([ads](const ws::Value&) { ads->MoreApps(); });
}

void MoreGames::reflect(ws::TypeBuilder<MoreGames>& t) { t.field("MoreAppsButton", &MoreGames::MoreAppsButton); }

}  // namespace wildscope
