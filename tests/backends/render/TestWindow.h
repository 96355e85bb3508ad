// The window the GL render tests draw into: SDL offscreen or x11 (under Xvfb), OpenGL ES 3.0 when
// WS_TEST_GLES=1, no vsync. Null when no window or GL context can be had.
#pragma once

#include <chrono>
#include <cstdlib>
#include <thread>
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
    // A loaded X server now and then refuses a window for a moment: try again before giving up.
    for (int attempt = 0;; ++attempt) {
        if (auto w = createSdlWindow(d)) return w;
        if (attempt == 4) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

}  // namespace ws::test
