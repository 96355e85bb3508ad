// The settings panel: a slider that picks the rendering quality level, a sound switch that pauses
// and resumes all audio, and a music flag. The two flags are process-wide and survive scene loads.
// It also carries the player's stored options (PlayerOptions): look sensitivity, invert look, the
// three volumes, battery mode and the colour-blind lock; each change is stored and applied at once.
// Depends on the audio listener's global pause. Limits: the engine has no quality levels of its
// own, so the chosen level is kept here (qualityLevel) for the renderer to read; it is clamped to
// the levels the build defines.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/PlayerOptions.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class SettingPanel : public ws::Component {
public:
    /// Sound switched off (all audio paused); false at process start.
    static inline bool issound = false;
    /// Music flag; nothing else reads it.
    static inline bool ismusic = false;
    /// Number of rendering quality levels the build defines (0 = lowest).
    static constexpr int kQualityLevels = 6;
    /// The current rendering quality level, 0..kQualityLevels - 1.
    static inline int qualityLevel = kQualityLevels - 1;

    ws::Ref<ws::Slider> MySLider;
    /// The player's options. Sensitivity slider steps are a quarter of the rig's own each (1..12);
    /// volume sliders are tenths (0..10).
    ws::Ref<ws::Slider> SensitivitySlider;
    ws::Ref<ws::Slider> MasterSlider;
    ws::Ref<ws::Slider> MusicSlider;
    ws::Ref<ws::Slider> EffectsSlider;
    /// Captions of the switches, rewritten with their state.
    ws::Ref<ws::Text> InvertLabel;
    ws::Ref<ws::Text> BatteryLabel;
    ws::Ref<ws::Text> ColorBlindLabel;
    ws::Ref<ws::Text> SensitivityValue;

    /// Takes the slider's value, truncated, as the quality level (and logs it).
    void QualityFun();
    /// Flips issound: on pauses all audio output, off resumes it.
    void Soundfun();
    void Musicfun();

    void SensitivityFun();
    void MasterVolumeFun();
    void MusicVolumeFun();
    void EffectsVolumeFun();
    void InvertFun();
    void BatteryFun();
    void ColorBlindFun();

    /// Shows the stored options each time the panel opens.
    void onEnable() override;

    static void reflect(ws::TypeBuilder<SettingPanel>& t);

private:
    /// Stores and applies the options unless the panel is only showing them.
    void changed();
    void showSwitches();
    PlayerOptions m_options;
    bool m_showing = false;
};

}  // namespace wildscope
