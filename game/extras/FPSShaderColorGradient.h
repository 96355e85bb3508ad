// Tints a material property along a colour gradient for a while after the object is enabled
// (a flash that cools and fades), multiplied with the colour the property had at the start. The
// last colour stays once the gradient has run.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
template <class S> class StructBuilder;
}

namespace wildscope {

/// One stop of a colour gradient, at `time` in 0..1.
struct GradientKey {
    float time = 0;
    ws::Color color = ws::Color::white();
    static void reflect(ws::StructBuilder<GradientKey>& b);
};

class FPSShaderColorGradient : public ws::Component {
public:
    std::string ShaderProperty = "_TintColor";
    int MaterialID = 0;
    /// Stops in time order; none reads white throughout.
    std::vector<GradientKey> Color;
    float TimeMultiplier = 1;
    bool canUpdate = false;
    ws::Ref<ws::Material> matInstance;
    int propertyID = 0;
    float startTime = 0;
    ws::Color oldColor = ws::Color::white();

    /// The gradient's colour at `t` (clamped to its first and last stop).
    static ws::Color evaluate(const std::vector<GradientKey>& keys, float t);

    void onStart() override;
    void onEnable() override;
    void onFrame() override;
    static void reflect(ws::TypeBuilder<FPSShaderColorGradient>& t);
};

}  // namespace wildscope
