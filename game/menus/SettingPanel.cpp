/*
 * Connects sliders and switches to the player's options and to a few process-wide settings.
 * onEnable loads the stored options into m_options and sets the sliders from them. After that a
 * handler edits one field of m_options and calls changed(), which refreshes the captions, stores
 * and applies. Quality, sound and music bypass m_options and live in static members instead.
 */
#include "game/menus/SettingPanel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace wildscope {

namespace {
// Truncates toward zero without leaving int's range (NaN reads as 0).
int truncated(float v) {
    // Clamping would let NaN through, and converting NaN to int is undefined.
    if (std::isnan(v)) return 0;
    // double holds both int limits exactly; as a float the upper one would round up to 2147483648,
    // which no longer fits.
    const double t = std::trunc(double(v));
    return int(std::clamp(t, -2147483648.0, 2147483647.0));
}
}  // namespace

void SettingPanel::QualityFun() {
    const int level = truncated(MySLider->value());
    ws::Log::info(std::to_string(level));
    // A slider at 2.9 gives level 2, and 7 gives 5, the highest. The log line above shows the
    // number before this clamp.
    qualityLevel = std::clamp(level, 0, kQualityLevels - 1);
}

void SettingPanel::Soundfun() {
    if (!issound) {
        issound = true;
        ws::AudioListener::setPause(true);
    } else {
        issound = false;
        ws::AudioListener::setPause(false);
    }
}

void SettingPanel::Musicfun() { ismusic = !ismusic; }

void SettingPanel::onEnable() {
    m_options = PlayerOptions::stored();
    // While this is set, a slider handler that runs because of setValue cannot store or apply
    // anything through changed().
    m_showing = true;
    // The inverse of the handlers' scaling: a sensitivity of 75 shows as step 3, which
    // SensitivityFun turns back into 75, and a volume of 70 shows as 7.
    if (SensitivitySlider) SensitivitySlider->setValue(float(m_options.lookSensitivity) / 25.0f);
    if (MasterSlider) MasterSlider->setValue(float(m_options.masterVolume) / 10.0f);
    if (MusicSlider) MusicSlider->setValue(float(m_options.musicVolume) / 10.0f);
    if (EffectsSlider) EffectsSlider->setValue(float(m_options.effectsVolume) / 10.0f);
    m_showing = false;
    showSwitches();
}

namespace {
// Rounds to the nearest step, so a slider resting at 6.9999 counts as 7 and not 6.
int sliderSteps(const ws::Ref<ws::Slider>& s, int fallback) { return s ? int(std::lround(s->value())) : fallback; }
const char* onOff(bool on) { return on ? "ON" : "OFF"; }
// Volume sliders step in tenths; without a slider the volume stays full.
int volumeOf(const ws::Ref<ws::Slider>& s) { return std::clamp(sliderSteps(s, 10) * 10, 0, 100); }
}  // namespace

void SettingPanel::SensitivityFun() {
    // Step 4 is 100 percent, which is also the result when the scene has no slider.
    m_options.lookSensitivity = std::clamp(sliderSteps(SensitivitySlider, 4) * 25, PlayerOptions::kMinSensitivity,
                                           PlayerOptions::kMaxSensitivity);
    changed();
}

void SettingPanel::MasterVolumeFun() {
    m_options.masterVolume = volumeOf(MasterSlider);
    changed();
}

void SettingPanel::MusicVolumeFun() {
    m_options.musicVolume = volumeOf(MusicSlider);
    changed();
}

void SettingPanel::EffectsVolumeFun() {
    m_options.effectsVolume = volumeOf(EffectsSlider);
    changed();
}

// Flips the copy taken in onEnable, so the panel must have been enabled before a switch is
// pressed; otherwise the flip starts from the defaults.
void SettingPanel::InvertFun() {
    m_options.invertLook = !m_options.invertLook;
    changed();
}

void SettingPanel::BatteryFun() {
    m_options.batteryMode = !m_options.batteryMode;
    changed();
}

void SettingPanel::ColorBlindFun() {
    m_options.colorBlindLock = !m_options.colorBlindLock;
    changed();
}

// The captions are refreshed even while the panel is only showing values; storing and applying are
// skipped then.
void SettingPanel::changed() {
    showSwitches();
    if (m_showing) return;
    try {
        m_options.store();
    } catch (const std::exception& e) {
        // The option still holds for this run; only keeping it failed.
        ws::Log::error(std::string("settings: options not stored: ") + e.what());
    }
    // Outside the try block, so the change takes effect even when storing threw.
    m_options.apply();
}

void SettingPanel::showSwitches() {
    if (InvertLabel) InvertLabel->text = std::string("INVERT LOOK: ") + onOff(m_options.invertLook);
    if (BatteryLabel) BatteryLabel->text = std::string("BATTERY SAVER: ") + onOff(m_options.batteryMode);
    if (ColorBlindLabel) ColorBlindLabel->text = std::string("LOCK SHAPES: ") + onOff(m_options.colorBlindLock);
    if (SensitivityValue) SensitivityValue->text = std::to_string(m_options.lookSensitivity) + "%";
}

// m_options and m_showing are not registered: onEnable sets both again whenever the panel opens.
void SettingPanel::reflect(ws::TypeBuilder<SettingPanel>& t) {
    t.field("MySLider", &SettingPanel::MySLider)
        .field("SensitivitySlider", &SettingPanel::SensitivitySlider)
        .field("MasterSlider", &SettingPanel::MasterSlider)
        .field("MusicSlider", &SettingPanel::MusicSlider)
        .field("EffectsSlider", &SettingPanel::EffectsSlider)
        .field("InvertLabel", &SettingPanel::InvertLabel)
        .field("BatteryLabel", &SettingPanel::BatteryLabel)
        .field("ColorBlindLabel", &SettingPanel::ColorBlindLabel)
        .field("SensitivityValue", &SettingPanel::SensitivityValue)
        .method("SensitivityFun", &SettingPanel::SensitivityFun)
        .method("MasterVolumeFun", &SettingPanel::MasterVolumeFun)
        .method("MusicVolumeFun", &SettingPanel::MusicVolumeFun)
        .method("EffectsVolumeFun", &SettingPanel::EffectsVolumeFun)
        .method("InvertFun", &SettingPanel::InvertFun)
        .method("BatteryFun", &SettingPanel::BatteryFun)
        .method("ColorBlindFun", &SettingPanel::ColorBlindFun)
        .method("QualityFun", &SettingPanel::QualityFun)
        .method("Soundfun", &SettingPanel::Soundfun)
        .method("Musicfun", &SettingPanel::Musicfun);
}

}  // namespace wildscope
