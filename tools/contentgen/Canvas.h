// An RGBA float image for drawing generated textures: shapes are signed-distance functions
// filled with one pixel of anti-aliasing, colours composite with straight alpha, text comes from
// the font rasteriser. Depends on engine/math and the stb backends. Limits: CPU only, no
// transforms; sizes are whatever the caller asks for.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/StbTextRasterizer.h"
#include "engine/math/Vec.h"

namespace ws::contentgen {

/// Signed distances in pixels: negative inside, positive outside.
namespace sdf {
inline float circle(Vec2 p, Vec2 c, float r) { return (p - c).length() - r; }
/// Axis-aligned box with rounded corners (`radius` <= the smaller half size).
inline float box(Vec2 p, Vec2 c, Vec2 half, float radius) {
    float qx = std::abs(p.x - c.x) - half.x + radius, qy = std::abs(p.y - c.y) - half.y + radius;
    float outside = Vec2(std::max(qx, 0.0f), std::max(qy, 0.0f)).length();
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}
/// Distance to the segment a-b (a line of zero width; subtract half the width).
inline float segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float den = ba.x * ba.x + ba.y * ba.y;
    float h = den > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / den, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).length();
}
/// Closed polygon, either winding.
float polygon(Vec2 p, std::span<const Vec2> points);
inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }
}  // namespace sdf

/// Points of a star with `tips` tips around `c`.
std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int tips, float rotationDeg = -90.0f);

class Canvas {
public:
    Canvas(int width, int height, Color fill = Color::clear());
    int width() const { return m_width; }
    int height() const { return m_height; }
    Color get(int x, int y) const { return m_px[index(x, y)]; }
    void set(int x, int y, Color c) { m_px[index(x, y)] = c; }
    /// Composites `c` over the pixel with its alpha times `coverage`.
    void blend(int x, int y, Color c, float coverage = 1.0f);

    /// Fills where `dist(p)` < 0, p the pixel centre; `shade(p, dist)` gives the colour.
    template <class Dist, class Shade>
    void fill(Dist&& dist, Shade&& shade) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                float d = dist(p);
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover > 0) blend(x, y, shade(p, d), cover);
            }
    }
    /// Like fill, but only over the pixels [x0, x1) x [y0, y1); with `tile` the box wraps round
    /// the edges (for seamless textures), and the shape is seen from each wrapped copy.
    template <class Dist, class Shade>
    void fillBox(int x0, int y0, int x1, int y1, bool tile, Dist&& dist, Shade&& shade) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int tx = x, ty = y;
                if (tile) {
                    tx = ((x % m_width) + m_width) % m_width;
                    ty = ((y % m_height) + m_height) % m_height;
                } else if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
                    continue;
                }
                Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                float d = dist(p);
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover > 0) blend(tx, ty, shade(p, d), cover);
            }
    }
    template <class Dist>
    void fill(Dist&& dist, Color c) {
        fill(std::forward<Dist>(dist), [c](Vec2, float) { return c; });
    }
    /// Calls f(x, y, pixel&) for every pixel.
    template <class F>
    void forEach(F&& f) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) f(x, y, m_px[index(x, y)]);
    }

    /// One line of text with its pen at `x` on `baseline`.
    void text(const StbTextRasterizer& font, std::string_view utf8, float px, float x, float baseline, Color c);
    /// One line centred on `cx`.
    void textCentered(const StbTextRasterizer& font, std::string_view utf8, float px, float cx, float baseline,
                      Color c);
    /// Breaks `utf8` into lines no wider than `maxWidth` at spaces.
    static std::vector<std::string> wrap(const StbTextRasterizer& font, std::string_view utf8, float px,
                                         float maxWidth);

    /// 8-bit RGBA, rows top first.
    std::vector<uint8_t> rgba8() const;
    bool savePng(const std::string& path) const;
    /// JPEG has no alpha: the image is composited over black first.
    bool saveJpeg(const std::string& path, int quality = 90) const;

private:
    size_t index(int x, int y) const {
        x = std::clamp(x, 0, m_width - 1);
        y = std::clamp(y, 0, m_height - 1);
        return size_t(y) * size_t(m_width) + size_t(x);
    }
    int m_width, m_height;
    std::vector<Color> m_px;
};

}  // namespace ws::contentgen
