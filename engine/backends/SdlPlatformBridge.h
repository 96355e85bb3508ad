// The desktop platform bridge on SDL: URLs open in the system's handler (SDL_OpenURL) for the
// http, https, mailto and market schemes only; a shared text is copied to the clipboard and logged.
// Depends on SDL2 (the clipboard needs the video subsystem, i.e. the window). Limits: no share
// sheet on the desktop; SDL cannot tell whether the handler managed to open a URL.
#pragma once

#include <memory>
#include <string>

#include "engine/services/Platform.h"

namespace ws {

/// A bridge for ws::Platform::setBridge; `applicationIdentifier` is what it reports (none by default).
std::unique_ptr<PlatformBridge> createSdlPlatformBridge(std::string applicationIdentifier = {});

}  // namespace ws
