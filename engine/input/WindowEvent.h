// Window-system events translated into engine terms, and the listener interface through which
// the window hands them out (the input backend and the UI hook in here). No SDL types.
#pragma once

#include <cstdint>
#include <string>

namespace ws {

/// One event from the window system. Coordinates are window pixels, origin top left, y down.
struct WindowEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        TextInput,
        MouseMove,
        MouseButtonDown,
        MouseButtonUp,
        MouseWheel,
        TouchDown,
        TouchMove,
        TouchUp,
        Resize,
        FocusGained,
        FocusLost,
        Quit,
    };
    Type type = Type::Quit;
    std::string key;       ///< lower-case key name: "a", "space", "left shift", "escape", "up" ...
    int scancode = 0;      ///< physical key code of the backend
    bool repeat = false;   ///< key held down (auto-repeat)
    std::string text;      ///< TextInput: UTF-8
    float x = 0, y = 0;    ///< pointer or touch position
    float dx = 0, dy = 0;  ///< motion since the last event; wheel: steps (y > 0 away from the user)
    int button = 0;        ///< 0 left, 1 right, 2 middle, 3.. extra
    int64_t touchId = 0;   ///< finger id, stable while it touches
    float pressure = 0;
    int width = 0, height = 0;  ///< Resize: new window size
};

/// Receives every event while the window pumps them.
class WindowEventListener {
public:
    virtual ~WindowEventListener() = default;
    virtual void onWindowEvent(const WindowEvent& event) = 0;
};

}  // namespace ws
