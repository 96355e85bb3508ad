// The privacy-text panel's ad slot: no banner and no icon ad while the text is shown.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/services/TolvaraAds.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PrivacyPolicyAd : public ws::Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace wildscope
