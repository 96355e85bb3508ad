#include "game/menus/SettingPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace wildscope {

namespace {
// Truncates toward zero without leaving int's range (NaN reads as 0).
int truncated(float v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(double(v));
    return int(std::clamp(t, -2147483648.0, 2147483647.0));
}
}  // namespace

void SettingPanel::QualityFun() {
    const int level = truncated(MySLider->value());
    ws::Log::info(std::to_string(level));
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

void SettingPanel::reflect(ws::TypeBuilder<SettingPanel>& t) {
    t.field("MySLider", &SettingPanel::MySLider)
        .method("QualityFun", &SettingPanel::QualityFun)
        .method("Soundfun", &SettingPanel::Soundfun)
        .method("Musicfun", &SettingPanel::Musicfun);
}

}  // namespace wildscope
