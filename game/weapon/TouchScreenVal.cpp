/*
 * Turns an anchored rectangle and the current touches into presses, releases and drag vectors.
 * Initial computes the rectangle that the queries test against, and Draw recomputes it through
 * Refresh, so a changed screen size reaches the queries after the next Draw or Refresh. The
 * queries put the button back at its centre, and only the drag queries then move it under a
 * finger, so a drag query has to run before Draw for the picture to follow the finger.
 */
#include "game/weapon/TouchScreenVal.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Sprite.h"

namespace wildscope {

namespace {

bool ending(ws::TouchPhase p) { return p == ws::TouchPhase::Ended || p == ws::TouchPhase::Canceled; }

}  // namespace

// ButtonArea's x and y shift the rectangle away from its anchor, so right and bottom anchors take
// negative values to move inwards. On a 1920 x 1080 screen, (-20, -30, 200, 100) at BottomRight
// gives left 1700, top 950 and centre (1800, 1000).
void TouchScreenVal::Initial() {
    const float x = ButtonArea.x, y = ButtonArea.y, w = ButtonArea.z, h = ButtonArea.w;
    const ws::Vec2 screen = ws::Input::screenSize();
    const float W = screen.x, H = screen.y;
    const float halfW = float(int(W) / 2), halfH = float(int(H) / 2);
    float left = x, top = y;
    switch (Position) {
        case TouchPosition::Top: left = x + halfW - w / 2; top = y; break;
        case TouchPosition::Middle: left = x + halfW - w / 2; top = y + halfH - h / 2; break;
        case TouchPosition::Bottom: left = x + halfW - w / 2; top = H - h + y; break;
        case TouchPosition::TopLeft: left = x; top = y; break;
        case TouchPosition::TopRight: left = W - w + x; top = y; break;
        case TouchPosition::MiddleLeft: left = x; top = y + halfH - h / 2; break;
        case TouchPosition::MiddleRight: left = W - w + x; top = y + halfH - h / 2; break;
        case TouchPosition::BottomLeft: left = x; top = H - h + y; break;
        case TouchPosition::BottomRight: left = W - w + x; top = H - h + y; break;
    }
    AreaTouch = ws::Vec4{left, top, w, h};
    buttonPositionInitial = ws::Vec2{left + w / 2, top + h / 2};
}

bool TouchScreenVal::contains(ws::Vec2 p) const {
    const float H = ws::Input::screenSize().y;
    // Touches count y from the bottom: y 100 on a 1080 high screen is 980 from the top. Edges
    // belong to the area.
    const float fromTop = H - p.y;
    return p.x >= AreaTouch.x && p.x <= AreaTouch.x + AreaTouch.z && fromTop >= AreaTouch.y && fromTop <= AreaTouch.y + AreaTouch.w;
}

void TouchScreenVal::Refresh() {
    for (int i = 0; i < ws::Input::touchCount(); ++i)
        if (ending(ws::Input::getTouch(i).phase)) IsPressed = false;
    Initial();
}

bool TouchScreenVal::OnTouchPress() {
    buttonPosition = buttonPositionInitial;
    bool pressed = false;
    for (int i = 0; i < ws::Input::touchCount(); ++i) {
        const ws::Touch t = ws::Input::getTouch(i);
        // A finger held still reports a press again each frame, while one that is moving does not
        // count.
        if (t.phase == ws::TouchPhase::Began || t.phase == ws::TouchPhase::Stationary) {
            if (contains(t.position)) {
                IsPressed = true;
                pressed = true;
            }
        } else {
            IsPressed = false;
        }
    }
    return pressed;
}

bool TouchScreenVal::OnTouchRelease() {
    buttonPosition = buttonPositionInitial;
    bool released = false;
    for (int i = 0; i < ws::Input::touchCount(); ++i) {
        const ws::Touch t = ws::Input::getTouch(i);
        if (ending(t.phase)) {
            // The finger must lift inside the area; sliding off before lifting gives no release.
            if (contains(t.position)) {
                IsPressed = true;
                released = true;
            }
        } else {
            IsPressed = false;
        }
    }
    return released;
}

ws::Vec2 TouchScreenVal::follow(bool fixdrag, ws::Vec2& sum) {
    buttonPosition = buttonPositionInitial;
    const float H = ws::Input::screenSize().y;
    ws::Vec2 last;
    for (int i = 0; i < ws::Input::touchCount(); ++i) {
        const ws::Touch t = ws::Input::getTouch(i);
        // A finger outside the area adds nothing and leaves the anchor alone, so on its return the
        // drag is still measured from the old anchor.
        if (!contains(t.position)) continue;
        const ws::Vec2 p{t.position.x, H - t.position.y};
        if (t.phase == ws::TouchPhase::Began) {
            controllerPositionTemp = controllerPositionNext = p;
        } else {
            controllerPositionNext = p;
            last = p - controllerPositionTemp;
            sum = sum + ws::Vec2{last.x, -last.y};
            // With fixdrag the anchor moves halfway to the finger, so the drag of a resting finger
            // fades. From anchor (100, 500), a finger at (140, 480) gives (40, -20) and moves the
            // anchor to (120, 490); the next frame gives (20, -10). Without fixdrag it stays (40,
            // -20).
            if (fixdrag) controllerPositionTemp = controllerPositionTemp + (p - controllerPositionTemp) * 0.5f;
        }
        buttonPosition = p;
        IsPressed = true;
    }
    return last;
}

ws::Vec2 TouchScreenVal::OnTouchDirection(bool fixdrag) {
    ws::Vec2 sum;
    follow(fixdrag, sum);
    const float len = sum.length();
    // With no drag the sum has length zero, and the check avoids dividing by it.
    return len > 0 ? sum / len : ws::Vec2{};
}

ws::Vec2 TouchScreenVal::OnDragDirection(bool fixdrag) {
    ws::Vec2 sum;
    return follow(fixdrag, sum);
}

void TouchScreenVal::Draw() {
    Refresh();
    if (ImgBG) ws::Gui::drawTexture(AreaTouch, *ImgBG);
    if (ImgButton) {
        // The button is a square sized by the area's width alone: width 200 gives 100 at rest and
        // 150 while pressed.
        const float side = AreaTouch.z * 0.5f * (IsPressed ? 1.5f : 1.0f);
        ws::Gui::drawTexture(ws::Vec4{buttonPosition.x - side / 2, buttonPosition.y - side / 2, side, side}, *ImgButton);
    }
}

void TouchScreenVal::reflect(ws::StructBuilder<TouchScreenVal>& b) {
    b.field("Position", &TouchScreenVal::Position)
        .field("ButtonArea", &TouchScreenVal::ButtonArea)
        .field("ImgBG", &TouchScreenVal::ImgBG)
        .field("ImgButton", &TouchScreenVal::ImgButton);
}

}  // namespace wildscope
