/*
 * Translates window events into calls on the shared InputState, which queues edges, motion and
 * touches until the next beginFrame. Positions are flipped using the last known window height, so
 * a Resize or a setWindowHeight call must come first for any height other than the default 720.
 */
#include "engine/input/WindowInput.h"

#include "engine/input/Input.h"

namespace ws {

void WindowInput::onWindowEvent(const WindowEvent& e) {
    InputState& in = Input::state();
    Vec2 p{e.x, float(m_height) - e.y};
    switch (e.type) {
        case WindowEvent::Type::KeyDown:
            // A key still held after a FocusLost reset would otherwise register as a new press on
            // its next auto-repeat.
            if (!e.repeat) in.setKey(e.key, true);
            break;
        case WindowEvent::Type::KeyUp: in.setKey(e.key, false); break;
        case WindowEvent::Type::MouseMove:
            in.setMousePosition(p);
            in.addMouseDelta({e.dx, -e.dy});
            if (m_mouseAsTouch && m_fingerDown) in.touch(0, TouchPhase::Moved, p);
            break;
        case WindowEvent::Type::MouseButtonDown:
            in.setMousePosition(p);
            if (m_mouseAsTouch && e.button == 0) {
                m_fingerDown = true;
                in.touch(0, TouchPhase::Began, p);
            } else {
                in.setMouseButton(e.button, true);
            }
            break;
        case WindowEvent::Type::MouseButtonUp:
            in.setMousePosition(p);
            if (m_mouseAsTouch && e.button == 0) {
                m_fingerDown = false;
                in.touch(0, TouchPhase::Ended, p);
            } else {
                in.setMouseButton(e.button, false);
            }
            break;
        case WindowEvent::Type::MouseWheel: in.addScroll({e.dx, e.dy}); break;
        // Real fingers are shifted by one because id 0 belongs to the mouse acting as a finger.
        case WindowEvent::Type::TouchDown: in.touch(int(e.touchId) + 1, TouchPhase::Began, p); break;
        case WindowEvent::Type::TouchMove: in.touch(int(e.touchId) + 1, TouchPhase::Moved, p); break;
        case WindowEvent::Type::TouchUp: in.touch(int(e.touchId) + 1, TouchPhase::Ended, p); break;
        case WindowEvent::Type::Resize:
            m_height = e.height;
            in.setScreenSize({float(e.width), float(e.height)});
            break;
        case WindowEvent::Type::FocusLost: in.reset(); break;
        default: break;
    }
}

}  // namespace ws
