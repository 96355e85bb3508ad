/*
 * Offers an enabled directional light to the render module as a candidate sun, built from its
 * forward axis, colour and intensity.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderModule.h"

namespace ws {

void Light::push(RenderModule& m, uint8_t) {
    // Spot and point lights stop here, so their range and angle never reach the renderer.
    if (type != LightType::Directional) return;
    LightDesc sun;
    sun.direction = transform().forward();
    sun.color = color;
    sun.intensity = intensity;
    m.offerSun(sun);
}

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("type", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity)
        .field("range", &Light::range).field("spotAngle", &Light::spotAngle);
}

}  // namespace ws
