// Feeds window events into the input facade: keys, mouse (y flipped to the bottom-left origin),
// wheel, touches. In touch mode the mouse acts as one finger, so touch controls can be played on a
// desktop.
#pragma once

#include "engine/input/WindowEvent.h"

namespace ws {

class WindowInput : public WindowEventListener {
public:
    explicit WindowInput(bool mouseAsTouch = false) : m_mouseAsTouch(mouseAsTouch) {}
    void setWindowHeight(int h) { m_height = h; }
    void onWindowEvent(const WindowEvent& e) override;

private:
    bool m_mouseAsTouch;
    bool m_fingerDown = false;
    int m_height = 720;
};

}  // namespace ws
