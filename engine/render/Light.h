// A light. The first enabled directional light is the sun of the scene (its forward axis is the
// direction the light travels); point and spot lights are kept for the game but not drawn.
#pragma once

#include "engine/math/Vec.h"
#include "engine/render/RenderProxy.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;

/// Numbered as scene files write them: 0 spot, 1 directional, 2 point.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component, public RenderProxy {
public:
    Light() : RenderProxy(true) {}
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;       ///< point and spot, metres
    float spotAngle = 30;   ///< degrees

    void onEnable() override { enlist(*this); }
    void onDisable() override { withdraw(); }

    static void reflect(TypeBuilder<Light>& t);

protected:
    void push(RenderModule& m, uint8_t changes) override;
    void release(RenderModule&) override {}
};

}  // namespace ws
