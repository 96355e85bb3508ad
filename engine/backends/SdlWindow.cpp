/*
 * Opens an SDL window with an OpenGL context and wraps both in a Window. createSdlWindow does the
 * set-up in stages and, when a stage fails, undoes the earlier ones and returns null. The
 * SdlWindow it returns owns the window, the context and one reference to SDL's video subsystem. In
 * use, pumpEvents turns SDL events into WindowEvents and dispatches them, while present swaps the
 * buffers and sleeps to hold the target frame rate. Frame pacing and realTime share one clock that
 * starts at construction.
 */
#include "engine/backends/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace ws {
namespace {

// Key names are matched in lower case: SDL's "Left Shift" becomes "left shift". A key SDL has no
// name for gives an empty string.
std::string lowerKeyName(SDL_Keycode key) {
    std::string n = SDL_GetKeyName(key);
    for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

// SDL counts left, middle, right as 1, 2, 3, while the engine uses left 0, right 1, middle 2.
// Further buttons just shift down by one, so SDL's 4 becomes 3 and does not collide with the first
// three.
int engineButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return int(b) - 1;
    }
}

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

class SdlWindow final : public Window {
public:
    SdlWindow(SDL_Window* w, SDL_GLContext ctx, const WindowDesc& d)
        : m_window(w), m_context(ctx), m_gles(d.gles), m_fullscreen(d.fullscreen), m_targetFps(d.targetFrameRate) {
        // The start and the frequency must be in place before realTime() is called for
        // m_nextFrame, since it computes from both.
        m_start = SDL_GetPerformanceCounter();
        m_frequency = double(SDL_GetPerformanceFrequency());
        m_nextFrame = realTime();
    }
    // The context goes before the window it was made for, and the subsystem last. The final call
    // balances the SDL_InitSubSystem in createSdlWindow.
    ~SdlWindow() override {
        SDL_GL_DeleteContext(m_context);
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int width() const override { int w, h; SDL_GetWindowSize(m_window, &w, &h); return w; }
    int height() const override { int w, h; SDL_GetWindowSize(m_window, &w, &h); return h; }
    int drawableWidth() const override { int w, h; SDL_GL_GetDrawableSize(m_window, &w, &h); return w; }
    int drawableHeight() const override { int w, h; SDL_GL_GetDrawableSize(m_window, &w, &h); return h; }

    // Drains the whole queue and dispatches events in the order SDL delivers them. After a quit
    // event the rest of the queue is still handled, and this call and later ones return false
    // because m_quit is not cleared again.
    bool pumpEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            WindowEvent out;
            bool send = true;
            switch (e.type) {
                case SDL_QUIT:
                    out.type = WindowEvent::Type::Quit;
                    m_quit = true;
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    out.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
                    // The keycode follows the user's keyboard layout, while the scancode names the
                    // physical position of the key; both are passed on.
                    out.key = lowerKeyName(e.key.keysym.sym);
                    out.scancode = int(e.key.keysym.scancode);
                    out.repeat = e.key.repeat != 0;
                    break;
                case SDL_TEXTINPUT:
                    out.type = WindowEvent::Type::TextInput;
                    out.text = e.text.text;
                    break;
                case SDL_MOUSEMOTION:
                    out.type = WindowEvent::Type::MouseMove;
                    out.x = float(e.motion.x);
                    out.y = float(e.motion.y);
                    out.dx = float(e.motion.xrel);
                    out.dy = float(e.motion.yrel);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::MouseButtonDown : WindowEvent::Type::MouseButtonUp;
                    out.x = float(e.button.x);
                    out.y = float(e.button.y);
                    out.button = engineButton(e.button.button);
                    break;
                case SDL_MOUSEWHEEL:
                    out.type = WindowEvent::Type::MouseWheel;
                    out.dx = e.wheel.preciseX;
                    out.dy = e.wheel.preciseY;
                    // With flipped ("natural") scrolling SDL reports the opposite signs, so they
                    // are turned back and a listener sees one convention.
                    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) { out.dx = -out.dx; out.dy = -out.dy; }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    out.type = e.type == SDL_FINGERDOWN ? WindowEvent::Type::TouchDown
                             : e.type == SDL_FINGERUP   ? WindowEvent::Type::TouchUp
                                                        : WindowEvent::Type::TouchMove;
                    out.touchId = int64_t(e.tfinger.fingerId);
                    // SDL gives finger positions and movements as fractions of the window, so they
                    // are scaled to the units mouse events use: 0.5 across a window 1280 wide
                    // becomes 640.
                    out.x = e.tfinger.x * float(width());
                    out.y = e.tfinger.y * float(height());
                    out.dx = e.tfinger.dx * float(width());
                    out.dy = e.tfinger.dy * float(height());
                    out.pressure = e.tfinger.pressure;
                    break;
                case SDL_WINDOWEVENT:
                    // SDL sends SIZE_CHANGED for resizes made by the program as well as by the
                    // user, whereas its RESIZED event covers only outside changes.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        out.type = WindowEvent::Type::Resize;
                        out.width = e.window.data1;
                        out.height = e.window.data2;
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        out.type = WindowEvent::Type::FocusGained;
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        out.type = WindowEvent::Type::FocusLost;
                    } else {
                        send = false;
                    }
                    break;
                default: send = false; break;
            }
            if (send) dispatch(out);
        }
        return !m_quit;
    }

    bool quitRequested() const override { return m_quit; }

    void present() override {
        SDL_GL_SwapWindow(m_window);
        if (m_targetFps > 0) {
            double period = 1.0 / double(m_targetFps);
            // The deadline moves by a fixed period instead of being measured from now, so small
            // delays do not add up. At 50 fps the period is 20 ms; a frame that ends 5 ms late
            // skips its wait, and the next deadline is still 20 ms after the missed one.
            m_nextFrame += period;
            double now = realTime();
            if (m_nextFrame < now - period) m_nextFrame = now;  // fell far behind: do not try to catch up
            double wait = m_nextFrame - now;
            // The test also keeps a negative wait from being cast to an unsigned number. The cast
            // drops the fraction, so 16.7 ms sleeps for 16; since m_nextFrame is unchanged, the
            // missing part returns in the following wait.
            if (wait > 0.0005) SDL_Delay(Uint32(wait * 1000.0));
        }
    }

    void setTitle(const std::string& title) override { SDL_SetWindowTitle(m_window, title.c_str()); }
    void setRelativeMouse(bool on) override { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); }
    void setFullscreen(bool on) override {
        // The flag changes only after SDL accepts the switch, so fullscreen() keeps the last state
        // that took effect.
        if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::warning(std::string("window: fullscreen switch failed: ") + SDL_GetError());
            return;
        }
        m_fullscreen = on;
    }
    bool fullscreen() const override { return m_fullscreen; }
    void setVsync(bool on) override {
        if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) Log::warning(std::string("window: vsync not available: ") + SDL_GetError());
    }
    // Zero or less turns the pacing in present off. The deadline restarts from now so that one set
    // under the old rate does not affect the new one.
    void setTargetFrameRate(int fps) override {
        m_targetFps = fps;
        m_nextFrame = realTime();
    }
    int targetFrameRate() const override { return m_targetFps; }
    double realTime() const override { return double(SDL_GetPerformanceCounter() - m_start) / m_frequency; }
    GlProcAddressFn glLoader() const override { return &SDL_GL_GetProcAddress; }
    bool isGles() const override { return m_gles; }
    std::string videoDriver() const override {
        // SDL returns null when no video driver is running, and a std::string must not be built
        // from null.
        const char* d = SDL_GetCurrentVideoDriver();
        return d ? d : "";
    }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context;
    bool m_gles;
    bool m_fullscreen;
    int m_targetFps;
    bool m_quit = false;
    Uint64 m_start = 0;
    double m_frequency = 1;
    // The time, on the realTime clock in seconds, before which present should not return.
    double m_nextFrame = 0;
};

}  // namespace

std::unique_ptr<Window> createSdlWindow(const WindowDesc& d) {
    const bool driverChosen = envSet("SDL_VIDEODRIVER");
    const bool display = envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
    // An explicit SDL_VIDEODRIVER skips this check and leaves the choice to SDL; the driver that
    // results is examined after initialisation.
    if (!driverChosen && !display) {
        if (!d.allowOffscreen) {
            Log::info("window: no display (DISPLAY and WAYLAND_DISPLAY unset); running headless");
            return nullptr;
        }
        // Without a display SDL would try wayland first and complain; go straight to offscreen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::info(std::string("window: cannot start SDL video (") + SDL_GetError() + "); running headless");
        return nullptr;
    }
    const char* drv = SDL_GetCurrentVideoDriver();
    std::string driver = drv ? drv : "";
    // SDL's dummy driver is refused even with allowOffscreen, while offscreen passes only if the
    // caller asked for it. This also catches an offscreen driver chosen through the environment.
    if (driver == "dummy" || (driver == "offscreen" && !d.allowOffscreen)) {
        Log::info("window: video driver '" + driver + "' has no screen; running headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, d.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, d.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, d.gles ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | (d.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (d.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (d.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A width or height of zero or less is raised to 1.
    SDL_Window* w = SDL_CreateWindow(d.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(d.width, 1),
                                     std::max(d.height, 1), flags);
    if (!w) {
        Log::info(std::string("window: cannot create a window (") + SDL_GetError() + "); running headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        Log::info(std::string("window: no ") + (d.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context (" + SDL_GetError() +
                  "); running headless");
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The swap interval applies to the current context, so the context is made current before it
    // is set.
    SDL_GL_MakeCurrent(w, ctx);
    // A refusal matters only if vsync was wanted; failing to switch it off is not reported.
    if (SDL_GL_SetSwapInterval(d.vsync ? 1 : 0) != 0 && d.vsync) Log::warning(std::string("window: vsync not available: ") + SDL_GetError());
    Log::info("window: " + std::to_string(d.width) + "x" + std::to_string(d.height) + " on '" + driver + "', " +
              (d.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core"));
    return std::make_unique<SdlWindow>(w, ctx, d);
}

}  // namespace ws
