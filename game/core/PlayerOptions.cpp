/*
 * Moves the player's options between the stored settings and the engine. Percentages are clamped
 * on reading and again on writing, while apply() works from the fields as they stand and clamps
 * nothing itself. Storing does not apply and applying does not store, so a change that should take
 * effect now and also be kept needs both calls.
 */
#include "game/core/PlayerOptions.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderServer.h"
#include "engine/scene/Time.h"
#include "game/core/StoredKeys.h"

namespace wildscope {

namespace {
// The default goes through the clamp too, so it must lie inside lo..hi to come back unchanged. A
// stored 400 read with the limits 25..300 gives 300.
int percent(const char* key, int def, int lo = 0, int hi = 100) { return std::clamp(ws::Settings::getInt(key, def), lo, hi); }
bool flag(const char* key) { return ws::Settings::getInt(key, 0) != 0; }
}  // namespace

PlayerOptions PlayerOptions::stored() {
    PlayerOptions o;
    o.lookSensitivity = percent(keys::LookSensitivity, o.lookSensitivity, kMinSensitivity, kMaxSensitivity);
    o.invertLook = flag(keys::InvertLook);
    o.masterVolume = percent(keys::MasterVolume, o.masterVolume);
    o.musicVolume = percent(keys::MusicVolume, o.musicVolume);
    o.effectsVolume = percent(keys::EffectsVolume, o.effectsVolume);
    o.batteryMode = flag(keys::BatteryMode);
    o.colorBlindLock = flag(keys::ColorBlindLock);
    return o;
}

void PlayerOptions::store() const {
    ws::Settings::setInt(keys::LookSensitivity, std::clamp(lookSensitivity, kMinSensitivity, kMaxSensitivity));
    ws::Settings::setInt(keys::InvertLook, invertLook ? 1 : 0);
    ws::Settings::setInt(keys::MasterVolume, std::clamp(masterVolume, 0, 100));
    ws::Settings::setInt(keys::MusicVolume, std::clamp(musicVolume, 0, 100));
    ws::Settings::setInt(keys::EffectsVolume, std::clamp(effectsVolume, 0, 100));
    ws::Settings::setInt(keys::BatteryMode, batteryMode ? 1 : 0);
    ws::Settings::setInt(keys::ColorBlindLock, colorBlindLock ? 1 : 0);
}

void PlayerOptions::apply() const {
    ws::AudioListener::setVolume(float(masterVolume) / 100.0f);
    ws::AudioListener::setBusVolume(ws::AudioBus::Music, float(musicVolume) / 100.0f);
    ws::AudioListener::setBusVolume(ws::AudioBus::Effects, float(effectsVolume) / 100.0f);
    // Cap and scale are written in both modes, so applying with battery mode off undoes what it
    // set.
    ws::Time::setFrameRateCap(batteryMode ? kBatteryFrameRate : 0);
    if (ws::RenderServer* r = ws::currentRenderServer()) r->setRenderScale(renderScale());
}

}  // namespace wildscope
