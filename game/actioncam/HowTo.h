// The desktop help overlay: lists the controls and cycles the action camera's preset with F
// ("Preset N", then "Random Presets" past the last one). While the scope picture is up the help
// and its backing step aside, so the lens shows nothing but the view.
// Depends on AS_ActionCamera, Input, the immediate-mode interface.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AS_ActionCamera;

class HowTo : public ws::Component {
public:
    static constexpr const char* kRandomName = "Random Presets";

    std::string presetname = kRandomName;
    ws::Ref<AS_ActionCamera> actioncam;
    ws::Ref<ws::SceneObject> backing;  ///< the panel behind the text
    ws::Ref<ws::SceneObject> scope;    ///< the scope picture

    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;
    void onDrawGui() override;
    /// One press of F: next preset, or random past the last one.
    void NextPreset();

    static void reflect(ws::TypeBuilder<HowTo>& t);
};

}  // namespace wildscope
