// Scene-wide render settings: fog (on, mode, density, start/end, colour), the sky-box material and
// the ambient light. The static functions are what the game calls at run time; a RenderSettings
// component in a scene file gives the scene's starting values when it is created. Values go back
// to the defaults when a scene unloads (each scene brings its own).
#pragma once

#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;

class RenderSettings : public Component {
public:
    bool fogEnabled = false;
    FogMode fogMode = FogMode::ExponentialSquared;  ///< 1 linear, 2 exponential, 3 exponential squared
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    Ref<Material> skyboxMaterial;
    Color ambientLight{0.35f, 0.38f, 0.42f, 1};

    void onCreate() override;
    /// Copies the fields into the scene-wide settings.
    void apply() const;

    static void setFog(bool on);
    static bool fog();
    static void setFogMode(FogMode m);
    static FogMode fogModeSetting();
    static void setFogDensity(float d);
    static float fogDensitySetting();
    static void setFogColor(Color c);
    static Color fogColorSetting();
    static void setFogDistances(float start, float end);
    static void setSkybox(Material* m);
    static Material* skybox();
    static void setAmbientLight(Color c);
    static Color ambientLightSetting();
    /// The fog as the render server takes it.
    static FogDesc fogDesc();
    /// Back to the defaults (no fog, no sky box).
    static void reset();

    static void reflect(TypeBuilder<RenderSettings>& t);
};

}  // namespace ws
