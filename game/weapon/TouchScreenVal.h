// One on-screen touch area (a virtual stick or button) anchored to a screen edge: where it is, what
// the fingers on it do this frame, and how it is drawn. A plain value held by the touch controls.
// Screen rectangles count from the top left, y down; touches from the bottom left, y up.
// Depends on the input facade and the immediate-mode GUI.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {
template <class S> class StructBuilder;
class Sprite;
}  // namespace ws

namespace wildscope {

enum class TouchPosition : int {
    Top = 0, Middle = 1, Bottom = 2, TopLeft = 3, TopRight = 4, MiddleLeft = 5, MiddleRight = 6, BottomLeft = 7, BottomRight = 8
};

class TouchScreenVal {
public:
    TouchScreenVal() { Initial(); }
    TouchScreenVal(ws::Vec4 area, TouchPosition position) : Position(position), ButtonArea(area) { Initial(); }

    TouchPosition Position = TouchPosition::Middle;
    /// Offset from the anchor and size (x, y, width, height), pixels.
    ws::Vec4 ButtonArea;
    /// The resulting screen rectangle (x, y, width, height), origin top left.
    ws::Vec4 AreaTouch;
    ws::Vec2 controllerPositionTemp;
    ws::Vec2 controllerPositionNext;
    ws::Ref<ws::Sprite> ImgBG;
    ws::Ref<ws::Sprite> ImgButton;
    bool IsPressed = false;
    ws::Vec2 buttonPosition;
    ws::Vec2 buttonPositionInitial;

    void Initial();
    /// Ends presses of lifted fingers and follows the screen size.
    void Refresh();
    bool OnTouchPress();
    bool OnTouchRelease();
    ws::Vec2 OnTouchDirection(bool fixdrag);
    ws::Vec2 OnDragDirection(bool fixdrag);
    void Draw();

    /// Whether a touch at `p` (bottom-left origin) lies in the area.
    bool contains(ws::Vec2 p) const;

    static void reflect(ws::StructBuilder<TouchScreenVal>& b);

private:
    // Tracks the fingers on the area: adds each drag (y up) to `sum` and returns the last raw one
    // (y down), both measured from the drag's anchor before it moves.
    ws::Vec2 follow(bool fixdrag, ws::Vec2& sum);
};

}  // namespace wildscope
