// A native-ad frame: while its object is shown the facade draws a native ad over it.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/services/TolvaraAds.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class TolvaraNativeAd : public ws::Component {
public:
    /// Not read.
    int sceneIndex = 0;

    void onEnable() override;
    void onDisable() override;

    static void reflect(ws::TypeBuilder<TolvaraNativeAd>& t);
};

}  // namespace wildscope
