/*
 * Paints on a grid of float colours with straight alpha and exports it as 8-bit images. Text is
 * first rasterised to a coverage mask, then laid over the pixels by the same blend that handles
 * clipping and alpha. The two exports differ in alpha: PNG keeps it, JPEG flattens it. The polygon
 * distance and the star outline work on plain points and need no canvas.
 */
#include "Canvas.h"

#include "engine/backends/StbImageWriter.h"
#include "engine/math/MathUtil.h"

namespace ws::contentgen {

// Takes the nearest edge's distance and makes it negative inside, by the even-odd rule, so winding
// order doesn't matter. Fewer than three points count as far outside.
float sdf::polygon(Vec2 p, std::span<const Vec2> v) {
    if (v.size() < 3) return 1e9f;
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, segment(p, v[j], v[i]));
        // Only edges with ends on different sides of p.y pass, so the division below never sees a
        // level edge.
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
            inside = !inside;
    }
    return inside ? -d : d;
}

std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int tips, float rotationDeg) {
    std::vector<Vec2> pts;
    for (int i = 0; i < tips * 2; ++i) {
        // Outer and inner points alternate: five tips give ten points, 36 degrees apart.
        float a = (rotationDeg + 180.0f * float(i) / float(tips)) * math::kDeg2Rad;
        float r = (i % 2 == 0) ? outer : inner;
        pts.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return pts;
}

Canvas::Canvas(int width, int height, Color fill)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_px(size_t(m_width) * size_t(m_height), fill) {}

void Canvas::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    Color& d = m_px[index(x, y)];
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    float oa = sa + d.a * (1.0f - sa);
    // Nothing visible remains, and dividing by oa would fail.
    if (oa <= 0) {
        d = Color::clear();
        return;
    }
    // Dividing by oa keeps the colour straight: white at half coverage over a clear pixel stays
    // 1.0 with alpha 0.5, and over opaque black becomes 0.5 with alpha 1.
    d.r = (c.r * sa + d.r * d.a * (1.0f - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1.0f - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1.0f - sa)) / oa;
    d.a = oa;
}

void Canvas::text(const StbTextRasterizer& font, std::string_view utf8, float px, float x, float baseline, Color c) {
    std::vector<uint8_t> cover(size_t(m_width) * size_t(m_height), 0);
    font.draw(utf8, px, x, baseline, cover, m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int xx = 0; xx < m_width; ++xx) {
            uint8_t v = cover[size_t(y) * size_t(m_width) + size_t(xx)];
            if (v) blend(xx, y, c, float(v) / 255.0f);
        }
}

void Canvas::textCentered(const StbTextRasterizer& font, std::string_view utf8, float px, float cx, float baseline,
                          Color c) {
    text(font, utf8, px, cx - font.measure(utf8, px) * 0.5f, baseline, c);
}

std::vector<std::string> Canvas::wrap(const StbTextRasterizer& font, std::string_view utf8, float px, float maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t j = utf8.find(' ', i);
        if (j == std::string_view::npos) j = utf8.size();
        std::string word(utf8.substr(i, j - i));
        std::string candidate = line.empty() ? word : line + " " + word;
        // A word wider than maxWidth still gets a line of its own, since an empty line accepts
        // anything.
        if (!line.empty() && font.measure(candidate, px) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        i = j + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out;
    out.reserve(m_px.size() * 4);
    auto q = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Color& c : m_px) {
        out.push_back(q(c.r));
        out.push_back(q(c.g));
        out.push_back(q(c.b));
        out.push_back(q(c.a));
    }
    return out;
}

bool Canvas::savePng(const std::string& path) const {
    return StbImageWriter::writePng(path, m_width, m_height, 4, rgba8());
}

bool Canvas::saveJpeg(const std::string& path, int quality) const {
    std::vector<uint8_t> rgb;
    rgb.reserve(m_px.size() * 3);
    auto q = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Color& c : m_px) {
        // Scaling by alpha equals laying the picture over black: white at alpha 0.5 is written as
        // 128.
        rgb.push_back(q(c.r * c.a));
        rgb.push_back(q(c.g * c.a));
        rgb.push_back(q(c.b * c.a));
    }
    return StbImageWriter::writeJpeg(path, m_width, m_height, 3, rgb, quality);
}

}  // namespace ws::contentgen
