// The immediate-mode layer: components draw textures, plain quads and labels over the view from onDrawGui,
// in screen pixels with the origin at the top left and y down (as touch areas are laid out). What is
// drawn lasts one frame and lies over the canvases, in call order.
// Depends on the UI module, which adds it to the frame's draw list; without one, calls do nothing.
#pragma once

#include <string>

#include "engine/math/Vec.h"
#include "engine/ui/Graphic.h"

namespace ws {

class Sprite;

/// Look of an immediate-mode label.
struct GuiStyle {
    int fontSize = 14;
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
};

class Gui {
public:
    /// Draws `sprite` stretched over `rect` (x, y: top-left corner, pixels), tinted by `color`.
    static void drawTexture(const Vec4& rect, const Sprite& sprite, Color color = Color::white());
    /// A plain quad of `color` over `rect`.
    static void drawRect(const Vec4& rect, Color color);
    /// `text` laid out in `rect` (pixels, from the top left) in `style`; "\n" breaks the line.
    static void label(const Vec4& rect, std::string text, const GuiStyle& style);
    /// Width and height in pixels of a sprite's picture, read from its PNG header; (0, 0) when the
    /// file is missing or not a PNG.
    static Vec2 textureSize(const Sprite& sprite);
};

}  // namespace ws
