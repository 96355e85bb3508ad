// The input facade the game reads: keys, mouse, named axes and buttons, touches with phases.
// Backends (the SDL window, the play-script driver) write into InputState; the input module turns
// what arrived since the last frame into this frame's down/up edges at the frame's input poll.
//
// Screen coordinates are pixels with the origin at the bottom left, y up.
// Named axes: "Horizontal" (A/D, left/right), "Vertical" (W/S, up/down), "Mouse X", "Mouse Y"
// (mouse motion), "Mouse ScrollWheel". Buttons: "Fire1" (left mouse, left ctrl), "Fire2" (right
// mouse, left alt), "Fire3" (middle mouse, left shift), "Jump" (space).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace ws {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

/// What the backends write and the facade reads.
class InputState {
public:
    // ---- backend side: call between frames ----
    /// Key names are lower case: "a", "space", "left shift", "escape", "up", "mouse 0" is not a key.
    void setKey(std::string_view key, bool down);
    void setMouseButton(int button, bool down);
    void setMousePosition(Vec2 pixels);
    void addMouseDelta(Vec2 pixels);
    void addScroll(Vec2 delta);
    /// Sets a named axis from outside (a touch stick, a script); it wins over the key bindings
    /// until cleared with clearAxisOverride.
    void setAxisOverride(std::string_view axis, float value);
    void clearAxisOverride(std::string_view axis);
    void setButtonOverride(std::string_view button, bool down);
    /// Touch events by finger: Began, Moved, Ended or Canceled; Stationary is derived.
    void touch(int fingerId, TouchPhase phase, Vec2 position);
    /// Whether a finger drives the mouse too (desktop --touch mode sends both).
    void setScreenSize(Vec2 size) { m_screenSize = size; }

    // ---- frame side ----
    /// Called once a frame at the input poll: edges, axis smoothing and touch phases.
    void beginFrame(float unscaledDelta);

    bool key(std::string_view k) const { return m_keys.count(std::string(k)) != 0; }
    bool keyDown(std::string_view k) const { return m_keysDown.count(std::string(k)) != 0; }
    bool keyUp(std::string_view k) const { return m_keysUp.count(std::string(k)) != 0; }
    bool mouseButton(int b) const { return b >= 0 && b < 3 && m_mouse[b]; }
    bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && m_mouseDown[b]; }
    bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && m_mouseUp[b]; }
    Vec2 mousePosition() const { return m_mousePos; }
    Vec2 mouseDelta() const { return m_frameMouseDelta; }
    Vec2 scrollDelta() const { return m_frameScroll; }
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    const std::vector<Touch>& touches() const { return m_touches; }
    Vec2 screenSize() const { return m_screenSize; }
    bool anyKey() const { return !m_keys.empty() || m_mouse[0] || m_mouse[1] || m_mouse[2]; }
    bool anyKeyDown() const { return !m_keysDown.empty() || m_mouseDown[0] || m_mouseDown[1] || m_mouseDown[2]; }
    /// Forgets everything (scene tests, focus loss).
    void reset();
    /// Aiming locks the cursor: the window hides it and reports relative motion only.
    void setCursorLocked(bool on) { m_cursorLocked = on; }
    bool cursorLocked() const { return m_cursorLocked; }
    /// The player plays with touches (a phone, or the desktop's --touch mode); set by the app.
    void setTouchSupported(bool on) { m_touchSupported = on; }
    bool touchSupported() const { return m_touchSupported; }

private:
    bool buttonHeld(std::string_view name, const std::set<std::string>& keys, const bool* mouse) const;
    float keyAxis(std::string_view name) const;

    std::set<std::string> m_keys, m_keysDown, m_keysUp, m_pendingDown, m_pendingUp;
    bool m_mouse[3] = {}, m_mouseDown[3] = {}, m_mouseUp[3] = {}, m_pendingMouseDown[3] = {}, m_pendingMouseUp[3] = {};
    Vec2 m_mousePos{}, m_pendingMouseDelta{}, m_frameMouseDelta{}, m_pendingScroll{}, m_frameScroll{};
    std::map<std::string, float, std::less<>> m_axisOverride, m_smoothed;
    std::map<std::string, bool, std::less<>> m_buttonOverride, m_buttonPrev, m_buttonNow;
    std::set<std::string> m_buttonDown, m_buttonUp;
    struct FingerEvent { int id; TouchPhase phase; Vec2 pos; };
    std::vector<FingerEvent> m_fingerEvents;
    std::vector<Touch> m_touches;
    Vec2 m_screenSize{1280, 720};
    bool m_cursorLocked = false;
    bool m_touchSupported = false;
};

class Input {
public:
    static bool getKey(std::string_view key) { return state().key(key); }
    static bool getKeyDown(std::string_view key) { return state().keyDown(key); }
    static bool getKeyUp(std::string_view key) { return state().keyUp(key); }
    static bool getMouseButton(int b) { return state().mouseButton(b); }
    static bool getMouseButtonDown(int b) { return state().mouseButtonDown(b); }
    static bool getMouseButtonUp(int b) { return state().mouseButtonUp(b); }
    static Vec2 mousePosition() { return state().mousePosition(); }
    static Vec2 mouseScrollDelta() { return state().scrollDelta(); }
    /// Smoothed for keys (about a third of a second to full), raw for mouse and overrides.
    static float getAxis(std::string_view name) { return state().axis(name); }
    static float getAxisRaw(std::string_view name) { return state().axisRaw(name); }
    static bool getButton(std::string_view name) { return state().button(name); }
    static bool getButtonDown(std::string_view name) { return state().buttonDown(name); }
    static bool getButtonUp(std::string_view name) { return state().buttonUp(name); }
    static int touchCount() { return int(state().touches().size()); }
    static Touch getTouch(int i) {
        const auto& t = state().touches();
        return i >= 0 && i < int(t.size()) ? t[size_t(i)] : Touch{};
    }
    static bool anyKey() { return state().anyKey(); }
    static bool anyKeyDown() { return state().anyKeyDown(); }
    static Vec2 screenSize() { return state().screenSize(); }
    /// Locks the cursor for aiming (relative mouse motion) or frees it.
    static void setCursorLocked(bool on) { state().setCursorLocked(on); }
    /// Whether the controls are touches (see InputState::setTouchSupported).
    static bool touchSupported() { return state().touchSupported(); }

    /// The process-wide input state (one player, one window).
    static InputState& state();
};

}  // namespace ws
