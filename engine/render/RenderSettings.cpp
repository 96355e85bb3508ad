/*
 * Keeps one process-wide set of fog, sky and ambient values that the static functions read and
 * write, and lets a component overwrite the whole set with its own fields. That copy runs on
 * creation, so values set earlier through the static functions are lost, and the last component
 * created wins. Later edits to a component's fields do nothing until apply() runs again. Readers
 * fetch the values, the fog as a copy.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Reflection.h"

namespace ws {
namespace {

struct Environment {
    FogDesc fog;
    Ref<Material> skybox;
    Color ambient{0.35f, 0.38f, 0.42f, 1};
};
Environment& env() {
    // Built on first use, so a static initialiser in another file can already call in here.
    static Environment e;
    return e;
}

}  // namespace

void RenderSettings::onCreate() { apply(); }

void RenderSettings::apply() const {
    Environment& e = env();
    e.fog.enabled = fogEnabled;
    // The enum can carry a number it has no name for, so the range is tested as an int: 0 or 7
    // becomes ExponentialSquared.
    int mode = int(fogMode);
    e.fog.mode = mode >= 1 && mode <= 3 ? fogMode : FogMode::ExponentialSquared;
    e.fog.density = std::max(fogDensity, 0.0f);
    e.fog.start = fogStartDistance;
    // Start and end are stored in whatever order they come; FogDesc::amountAt handles an end at or
    // before the start.
    e.fog.end = fogEndDistance;
    e.fog.color = fogColor;
    e.skybox = skyboxMaterial;
    e.ambient = ambientLight;
}

void RenderSettings::setFog(bool on) { env().fog.enabled = on; }
bool RenderSettings::fog() { return env().fog.enabled; }
void RenderSettings::setFogMode(FogMode m) {
    int mode = int(m);
    env().fog.mode = mode >= 1 && mode <= 3 ? m : FogMode::ExponentialSquared;
}
FogMode RenderSettings::fogModeSetting() { return env().fog.mode; }
void RenderSettings::setFogDensity(float d) { env().fog.density = std::max(d, 0.0f); }
float RenderSettings::fogDensitySetting() { return env().fog.density; }
void RenderSettings::setFogColor(Color c) { env().fog.color = c; }
Color RenderSettings::fogColorSetting() { return env().fog.color; }
void RenderSettings::setFogDistances(float start, float end) {
    env().fog.start = start;
    env().fog.end = end;
}
void RenderSettings::setSkybox(Material* m) { env().skybox = Ref<Material>(m); }
Material* RenderSettings::skybox() { return env().skybox.getOrNull(); }
void RenderSettings::setAmbientLight(Color c) { env().ambient = c; }
Color RenderSettings::ambientLightSetting() { return env().ambient; }
FogDesc RenderSettings::fogDesc() { return env().fog; }
void RenderSettings::reset() { env() = Environment{}; }

void RenderSettings::reflect(TypeBuilder<RenderSettings>& t) {
    t.field("fog", &RenderSettings::fogEnabled)
        .field("fogMode", &RenderSettings::fogMode)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("fogStartDistance", &RenderSettings::fogStartDistance)
        .field("fogEndDistance", &RenderSettings::fogEndDistance)
        .field("fogColor", &RenderSettings::fogColor)
        .field("skybox", &RenderSettings::skyboxMaterial)
        .field("ambientLight", &RenderSettings::ambientLight);
}

}  // namespace ws
