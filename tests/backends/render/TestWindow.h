// The window the GL render tests draw into: SDL offscreen or x11 (under Xvfb), OpenGL ES 3.0 when
// WS_TEST_GLES=1, no vsync. Null when no window or GL context can be had.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backends/SdlWindow.h"

namespace ws::test {

inline std::unique_ptr<Window> openTestWindow(const char* title) {
    // Several test processes share the machine; llvmpipe would start one thread per core in each.
    setenv("LP_NUM_THREADS", "2", 0);
    WindowDesc d;
    d.title = title;
    d.vsync = false;
    d.allowOffscreen = true;
    const char* es = std::getenv("WS_TEST_GLES");
    d.gles = es && std::string(es) == "1";
    return createSdlWindow(d);
}

}  // namespace ws::test
