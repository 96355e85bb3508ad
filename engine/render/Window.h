// The game window with its GL context, the real-time clock and frame pacing, as an engine
// interface; engine/backends/SdlWindow.h creates the SDL2 one. When no window can be had the
// factory returns null and the caller runs headless with the null render server.
#pragma once

#include <string>
#include <vector>

#include "engine/render/WindowEvent.h"

namespace ws {

/// How to open the window.
struct WindowDesc {
    std::string title = "Wildscope";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    int targetFrameRate = 0;      ///< 0 = unlimited (or vsync); frames are paced by sleeping
    bool gles = false;            ///< OpenGL ES 3.0 context instead of GL 3.3 core
    bool allowOffscreen = false;  ///< accept a window without a display (tests, benchmarks)
    bool hidden = false;
};

/// Looks up a GL entry point by name (SDL_GL_GetProcAddress and the like).
using GlProcAddressFn = void* (*)(const char* name);

class Window {
public:
    virtual ~Window() = default;
    /// Window size in screen units and the drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    /// Reads every pending event and hands each to the listeners; false once quit was asked for.
    virtual bool pumpEvents() = 0;
    /// Adds a listener (not owned; remove it before it dies).
    void addListener(WindowEventListener* l) { if (l) m_listeners.push_back(l); }
    void removeListener(WindowEventListener* l) { std::erase(m_listeners, l); }
    virtual bool quitRequested() const = 0;
    /// Shows the drawn frame, then sleeps to the target frame rate when one is set.
    virtual void present() = 0;
    virtual void setTitle(const std::string& title) = 0;
    /// Hides the cursor and reports only relative motion (aiming); off restores the cursor.
    virtual void setRelativeMouse(bool on) = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    virtual void setVsync(bool on) = 0;
    /// Frames a second to pace to; 0 or less = as fast as presenting allows.
    virtual void setTargetFrameRate(int fps) = 0;
    virtual int targetFrameRate() const = 0;
    /// Seconds since the window was created, from a monotonic high-resolution clock.
    virtual double realTime() const = 0;
    /// The GL entry-point loader of the window's context (current on the creating thread).
    virtual GlProcAddressFn glLoader() const = 0;
    virtual bool isGles() const = 0;
    /// Name of the video driver in use ("x11", "offscreen", ...).
    virtual std::string videoDriver() const = 0;

protected:
    void dispatch(const WindowEvent& e) {
        for (WindowEventListener* l : m_listeners) l->onWindowEvent(e);
    }

private:
    std::vector<WindowEventListener*> m_listeners;
};

}  // namespace ws
