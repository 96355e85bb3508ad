// The bullet's impact effect on scenery, dressed for what it struck: on its first frame it looks
// back along its forward axis (the hit normal) at the surface it sits on and shows splinters on
// wood, dust on anything else.
// Depends on Physics.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class SurfaceImpact : public ws::Component {
public:
    /// How far back it looks for the surface.
    static constexpr float kProbe = 0.5f;

    std::string WoodTag = "Wood";
    ws::Ref<ws::SceneObject> Dust;
    ws::Ref<ws::SceneObject> Splinters;

    void onStart() override;
    /// Shows the effect for a surface of tag `tag`.
    void Dress(const std::string& tag);

    static void reflect(ws::TypeBuilder<SurfaceImpact>& t);
};

}  // namespace wildscope
