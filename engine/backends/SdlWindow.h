// Factory of the SDL2 window with an OpenGL 3.3 core (or ES 3.0) context. No SDL types here.
// Returns null, with one clear log line, when there is no display or no GL context can be made;
// the caller then runs headless.
#pragma once

#include <memory>

#include "engine/render/Window.h"

namespace ws {

/// Opens the window and makes its context current on this thread; null when impossible.
std::unique_ptr<Window> createSdlWindow(const WindowDesc& desc);

}  // namespace ws
