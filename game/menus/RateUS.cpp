#include "game/menus/RateUS.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/services/TolvaraAds.h"

namespace wildscope {

void RateUS::onStart() {
    RateUSButton = object().getComponent<ws::Button>();
    // Bound to the facade of this moment; a later replacement is not followed.
    ws::Ref<TolvaraAds> ads = TolvaraAds::Instance();
    RateUSButton->onClick.addListener([ads](const ws::Value&) { ads->RateUs(); });
}

void RateUS::reflect(ws::TypeBuilder<RateUS>& t) { t.field("RateUSButton", &RateUS::RateUSButton); }

}  // namespace wildscope
