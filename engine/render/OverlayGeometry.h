// Turns overlay quads into triangles: the fill modes of images (horizontal, vertical, radial by
// a fill amount), the quad's own transform (turned quads), and clipping to a rectangle and to a
// circle, with texture coordinates carried along.
// Pure CPU geometry in pixels (origin top left, y down); the GL backend draws the result.
#pragma once

#include <vector>

#include "engine/render/RenderTypes.h"

namespace ws {

/// A corner of an overlay triangle.
struct OverlayVertex {
    Vec2 pos;
    Vec2 uv;
};

class OverlayGeometry {
public:
    /// Triangles (three vertices each) covering the visible part of `quad`, cut to `clip` when given.
    static std::vector<OverlayVertex> triangles(const OverlayQuad& quad, const ScreenRect* clip = nullptr);
    /// Cuts a triangle list to a circle (a 64-sided polygon inside it).
    static std::vector<OverlayVertex> clip(const std::vector<OverlayVertex>& tris, const Circle2D& circle);
    /// Cuts a triangle list to a rectangle.
    static std::vector<OverlayVertex> clip(const std::vector<OverlayVertex>& tris, const ScreenRect& rect);
    /// Total area of a triangle list, square pixels.
    static float area(const std::vector<OverlayVertex>& tris);
};

}  // namespace ws
