/*
 * Collects input events between frames and turns them into one consistent state per frame. The
 * setters update held keys and mouse buttons at once but park edges, motion and touches in pending
 * fields; beginFrame then publishes those, smooths the key axes, derives button edges and advances
 * touch phases. Readers see new edges only after beginFrame, so it must run once a frame, after
 * the events are delivered. Overrides replace the key bindings for axes, but add to them for
 * buttons.
 */
#include "engine/input/Input.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace ws {
namespace {

// Both entries of neg and pos must be set, since keyAxis looks each one up without a null test.
struct AxisKeys {
    const char* name;
    const char* neg[2];
    const char* pos[2];
};
constexpr AxisKeys kKeyAxes[] = {
    {"Horizontal", {"a", "left"}, {"d", "right"}},
    {"Vertical", {"s", "down"}, {"w", "up"}},
};

// A null key means no second binding, and mouse is -1 for a button without one; code that walks
// the table tests for both.
struct ButtonKeys {
    const char* name;
    const char* keys[2];
    int mouse;
};
constexpr ButtonKeys kButtons[] = {
    {"Fire1", {"left ctrl", nullptr}, 0},
    {"Fire2", {"left alt", nullptr}, 1},
    {"Fire3", {"left shift", nullptr}, 2},
    {"Jump", {"space", nullptr}, -1},
    {"Submit", {"return", "enter"}, -1},
    {"Cancel", {"escape", nullptr}, -1},
};

// Key axes reach full value in about a third of a second and fall back as fast.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kMouseSensitivity = 0.1f;

}  // namespace

InputState& Input::state() {
    static InputState s;
    return s;
}

void InputState::setKey(std::string_view key, bool down) {
    std::string k(key);
    if (down) {
        // Only a change from up to down queues an edge, so repeated down calls for a held key give
        // one press. A press and release before the next beginFrame leaves both edges queued.
        if (!m_keys.count(k)) m_pendingDown.insert(k);
        m_keys.insert(k);
    } else {
        if (m_keys.count(k)) m_pendingUp.insert(k);
        m_keys.erase(k);
    }
}

void InputState::setMouseButton(int b, bool down) {
    // Buttons past 2 are dropped, as the arrays hold three entries.
    if (b < 0 || b > 2) return;
    if (down && !m_mouse[b]) m_pendingMouseDown[b] = true;
    if (!down && m_mouse[b]) m_pendingMouseUp[b] = true;
    m_mouse[b] = down;
}

void InputState::setMousePosition(Vec2 p) { m_mousePos = p; }
void InputState::addMouseDelta(Vec2 d) { m_pendingMouseDelta += d; }
void InputState::addScroll(Vec2 d) { m_pendingScroll += d; }
void InputState::setAxisOverride(std::string_view axis, float value) { m_axisOverride[std::string(axis)] = value; }
void InputState::clearAxisOverride(std::string_view axis) {
    if (auto it = m_axisOverride.find(axis); it != m_axisOverride.end()) m_axisOverride.erase(it);
}
void InputState::setButtonOverride(std::string_view button, bool down) { m_buttonOverride[std::string(button)] = down; }

void InputState::touch(int fingerId, TouchPhase phase, Vec2 position) {
    m_fingerEvents.push_back({fingerId, phase, position});
}

void InputState::beginFrame(float dt) {
    m_keysDown = std::move(m_pendingDown);
    m_keysUp = std::move(m_pendingUp);
    // A moved-from set has unspecified content, so it is emptied explicitly or old edges could
    // come back.
    m_pendingDown.clear();
    m_pendingUp.clear();
    for (int b = 0; b < 3; ++b) {
        m_mouseDown[b] = m_pendingMouseDown[b];
        m_mouseUp[b] = m_pendingMouseUp[b];
        m_pendingMouseDown[b] = m_pendingMouseUp[b] = false;
    }
    m_frameMouseDelta = m_pendingMouseDelta;
    m_frameScroll = m_pendingScroll;
    m_pendingMouseDelta = m_pendingScroll = Vec2{};

    for (const auto& a : kKeyAxes) {
        float target = keyAxis(a.name);
        float& v = m_smoothed[a.name];
        if (target == 0) v = math::moveTowards(v, 0.0f, kAxisSensitivity * dt);
        else {
            if (v * target < 0) v = 0;  // reversing snaps through zero
            // With v at 0.6, d released and a pressed, a dt of 0.1 gives 0 and then -0.3 in the
            // same frame.
            v = math::moveTowards(v, target, kAxisSensitivity * dt);
        }
    }

    // Buttons: edges from the held state of their keys and overrides.
    m_buttonDown.clear();
    m_buttonUp.clear();
    auto edge = [this](const std::string& n) {
        bool now = buttonHeld(n, m_keys, m_mouse);
        bool& was = m_buttonNow[n];
        if (now && !was) m_buttonDown.insert(n);
        if (!now && was) m_buttonUp.insert(n);
        was = now;
    };
    for (const auto& b : kButtons) edge(b.name);
    // A name that is also in kButtons runs twice, but the second pass finds was equal to now, so
    // the edge found first stays.
    for (const auto& [n, _] : m_buttonOverride) edge(n);
    // Keys pressed and released inside one frame still count as a press of their button.
    for (const auto& b : kButtons)
        for (const char* k : b.keys)
            if (k && m_keysDown.count(k)) m_buttonDown.insert(b.name);
    for (const auto& b : kButtons)
        if (b.mouse >= 0 && m_mouseDown[b.mouse]) m_buttonDown.insert(b.name);

    // Touches: drop the ended ones of last frame, mark the rest stationary, apply new events.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const auto& e : m_fingerEvents) {
        Touch* t = nullptr;
        for (auto& x : m_touches)
            if (x.fingerId == e.id) t = &x;
        if (e.phase == TouchPhase::Began || !t) {
            if (!t) {
                m_touches.push_back(Touch{e.id, e.pos, {}, TouchPhase::Began});
                continue;
            }
        }
        // Deltas add up over the events of a frame: x going 10, 14, 20 gives 10.
        t->deltaPosition += e.pos - t->position;
        t->position = e.pos;
        if (e.phase == TouchPhase::Moved) {
            // Began survives a move in the same frame, so readers do not miss the start of the
            // touch.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        } else if (e.phase != TouchPhase::Began && e.phase != TouchPhase::Stationary) {
            t->phase = e.phase;
        }
    }
    m_fingerEvents.clear();
}

float InputState::keyAxis(std::string_view name) const {
    for (const auto& a : kKeyAxes) {
        if (name != a.name) continue;
        float v = 0;
        // The break makes both keys of one side count once: a with left gives -1, and adding d
        // gives 0.
        for (const char* k : a.neg)
            if (m_keys.count(k)) { v -= 1; break; }
        for (const char* k : a.pos)
            if (m_keys.count(k)) { v += 1; break; }
        return v;
    }
    return 0;
}

float InputState::axisRaw(std::string_view name) const {
    if (auto it = m_axisOverride.find(name); it != m_axisOverride.end()) return it->second;
    if (name == "Mouse X") return m_frameMouseDelta.x * kMouseSensitivity;
    if (name == "Mouse Y") return m_frameMouseDelta.y * kMouseSensitivity;
    if (name == "Mouse ScrollWheel") return m_frameScroll.y * 0.1f;
    return keyAxis(name);
}

float InputState::axis(std::string_view name) const {
    if (auto it = m_axisOverride.find(name); it != m_axisOverride.end()) return it->second;
    // beginFrame fills this map for key axes only, so mouse axes fall through to the raw value.
    if (auto it = m_smoothed.find(name); it != m_smoothed.end()) return it->second;
    return axisRaw(name);
}

bool InputState::buttonHeld(std::string_view name, const std::set<std::string>& keys, const bool* mouse) const {
    // A false override does not block the button; its keys and mouse button are still tested.
    if (auto it = m_buttonOverride.find(name); it != m_buttonOverride.end() && it->second) return true;
    for (const auto& b : kButtons) {
        if (name != b.name) continue;
        for (const char* k : b.keys)
            if (k && keys.count(k)) return true;
        if (b.mouse >= 0 && mouse[b.mouse]) return true;
    }
    return false;
}

bool InputState::button(std::string_view name) const { return buttonHeld(name, m_keys, m_mouse); }
bool InputState::buttonDown(std::string_view name) const { return m_buttonDown.count(std::string(name)) != 0; }
bool InputState::buttonUp(std::string_view name) const { return m_buttonUp.count(std::string(name)) != 0; }

void InputState::reset() {
    // These three describe the window and play mode rather than input, so they outlive the wipe.
    // Held keys vanish without an up edge.
    Vec2 screen = m_screenSize;
    bool locked = m_cursorLocked, touch = m_touchSupported;
    *this = InputState{};
    m_screenSize = screen;
    m_cursorLocked = locked;
    m_touchSupported = touch;
}

}  // namespace ws
