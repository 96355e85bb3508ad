/*
 * Animates one colour property of a renderer's material. onStart() fetches the material and
 * remembers the property's colour, onEnable() marks the start time, and onFrame() writes the
 * gradient colour times the remembered one until TimeMultiplier seconds have passed. When
 * onStart() gives up early, matInstance is left unset and onFrame() does nothing.
 */
#include "game/extras/FPSShaderColorGradient.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace wildscope {

void GradientKey::reflect(ws::StructBuilder<GradientKey>& b) { b.field("time", &GradientKey::time).field("color", &GradientKey::color); }

ws::Color FPSShaderColorGradient::evaluate(const std::vector<GradientKey>& keys, float t) {
    if (keys.empty()) return ws::Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& a = keys[i - 1];
        const GradientKey& b = keys[i];
        if (t <= b.time) return b.time > a.time ? ws::lerp(a.color, b.color, (t - a.time) / (b.time - a.time)) : b.color;
    }
    return keys.back().color;
}

void FPSShaderColorGradient::onStart() {
    // Effects here draw through renderers only; without one there is nothing to tint.
    auto* renderer = object().getComponent<ws::Renderer>();
    if (!renderer) return;
    if (MaterialID < 0 || size_t(MaterialID) >= renderer->materials.size()) {
        ws::Log::error("ShaderColorGradient: Material ID more than shader materials count.");
        return;
    }
    ws::Material* mat = renderer->material(size_t(MaterialID));
    if (!mat) return;
    matInstance = ws::Ref<ws::Material>(mat);
    if (!mat->hasProperty(ShaderProperty)) ws::Log::error("ShaderColorGradient: Shader not have \"" + ShaderProperty + "\" property");
    propertyID = ws::Material::propertyToId(ShaderProperty);
    // Read once here and not at each enable, so a second run multiplies the original colour
    // instead of the tint the first run left behind.
    oldColor = mat->getColor(propertyID);
}

void FPSShaderColorGradient::onEnable() {
    startTime = ws::Time::time();
    canUpdate = true;
}

void FPSShaderColorGradient::onFrame() {
    ws::Material* mat = matInstance.getOrNull();
    if (!mat || !canUpdate) return;
    const float t = ws::Time::time() - startTime;
    // A zero multiplier shows the gradient's end at once.
    const float at = TimeMultiplier > 0 ? t / TimeMultiplier : 1.0f;
    mat->setColor(propertyID, evaluate(Color, at) * oldColor);
    // Tested after the write, so the frame that passes the end still sets its colour. With a
    // TimeMultiplier of 2, t = 2.1 gives position 1.05, which reads as the last stop when the
    // stops end by 1.
    if (t >= TimeMultiplier) canUpdate = false;
}

void FPSShaderColorGradient::reflect(ws::TypeBuilder<FPSShaderColorGradient>& t) {
    t.field("ShaderProperty", &FPSShaderColorGradient::ShaderProperty)
        .field("MaterialID", &FPSShaderColorGradient::MaterialID)
        .field("Color", &FPSShaderColorGradient::Color)
        .field("TimeMultiplier", &FPSShaderColorGradient::TimeMultiplier);
}

}  // namespace wildscope
