// Layout of a user-interface element inside its parent's rectangle: anchors, pivot, position and
// size. Rectangles are in screen pixels with the origin at the bottom left.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {

/// Screen rectangle of a UI element in pixels, origin bottom left, y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};
inline Vec2 rectCenter(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
/// The overlap of two rectangles (zero size when they do not meet).
inline Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    const float x1 = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
    const float y1 = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

class Canvas;
template <class T> class TypeBuilder;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};   ///< pivot offset from the anchor reference, canvas units
    Vec2 sizeDelta{100, 100};  ///< size beyond the anchors' span, canvas units

    /// The rectangle in screen pixels, from the parents' layout and the canvas scale.
    Rect screenRect() const;
    /// The rectangle in its canvas's units (before the canvas scale).
    Rect canvasRect() const;
    /// The rectangle in canvas units inside a parent rectangle `parent` (also in canvas units).
    Rect rectWithin(const Rect& parent) const;
    /// The canvas this element belongs to (nearest ancestor), or nullptr.
    Canvas* canvas() const;

    static void reflect(TypeBuilder<RectTransform>& t);
};

}  // namespace ws
