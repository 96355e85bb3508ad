// The more-apps icon: while its object is shown an icon ad is drawn over it at its own
// placement index (scene data), not the scene's.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/services/TolvaraAds.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class MoreAppsAdIcon : public ws::Component {
public:
    /// Placement index of its icon ad.
    int sceneIndex = 0;

    void onEnable() override;
    void onDisable() override;

    static void reflect(ws::TypeBuilder<MoreAppsAdIcon>& t);
};

}  // namespace wildscope
