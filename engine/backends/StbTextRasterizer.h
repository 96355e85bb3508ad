// Draws lines of UTF-8 text from a TrueType font into an 8-bit coverage buffer (stb_truetype
// behind this header), for tools that bake text into pictures.
// Depends on the log. Limits: one line at a time (no wrapping, no shaping beyond kerning);
// characters missing from the font draw as the font's empty glyph.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ws {

class StbTextRasterizer {
public:
    StbTextRasterizer();
    ~StbTextRasterizer();
    StbTextRasterizer(const StbTextRasterizer&) = delete;
    StbTextRasterizer& operator=(const StbTextRasterizer&) = delete;

    /// Loads a .ttf file; false and an error line if it cannot be read or parsed.
    bool loadFile(const std::string& path);
    bool loaded() const;

    /// Advance width in pixels of `utf8` with glyphs `pixelHeight` tall (ascent to descent).
    float measure(std::string_view utf8, float pixelHeight) const;
    /// Distance from the top of a line to its baseline, pixels.
    float ascent(float pixelHeight) const;
    /// Baseline-to-baseline distance, pixels.
    float lineHeight(float pixelHeight) const;
    /// Rasterises one line with its pen starting at `x` on `baseline`; coverage (0..255) is merged
    /// into `target` (width x height, rows top first) by keeping the larger value. Clipped to
    /// the target.
    void draw(std::string_view utf8, float pixelHeight, float x, float baseline, std::span<uint8_t> target,
              int width, int height) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ws
