// The first screen of the build list, "Consent": the ad consent pages (ticked and unticked), the
// privacy policy panel over them, and the start-up components that run before the menu.
#pragma once

#include <string>

namespace scenegen {

/// Writes content/scenes/Consent.json under `contentDir`; false when the file failed.
bool writeConsentScene(const std::string& contentDir);

}  // namespace scenegen
