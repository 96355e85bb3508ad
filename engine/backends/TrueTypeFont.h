// A TrueType font read with stb_truetype: metrics for text layout and glyph bitmaps for the
// GL text atlas. No third-party types in this header. Usable headless (metrics only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontMetrics.h"

namespace ws {

/// Default user-interface font.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// One rasterised glyph: coverage bytes, and the box offset from the pen on the baseline.
struct GlyphBitmap {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;  ///< top-left corner relative to the pen, pixels (y down)
    std::vector<uint8_t> coverage;  ///< width * height, rows top down
};

class TrueTypeFont final : public FontMetrics {
public:
    /// Loads a font file; null (with an error logged) when it cannot be read or parsed.
    static std::shared_ptr<TrueTypeFont> load(const std::string& path);
    ~TrueTypeFont() override;

    float advance(uint32_t codepoint, float pixelSize) const override;
    float kerning(uint32_t first, uint32_t second, float pixelSize) const override;
    float ascent(float pixelSize) const override;
    float descent(float pixelSize) const override;
    float lineGap(float pixelSize) const override;
    /// True when the font has a glyph for the codepoint.
    bool hasGlyph(uint32_t codepoint) const;
    /// Coverage bitmap of a glyph at a pixel size (empty box for spaces).
    GlyphBitmap rasterize(uint32_t codepoint, float pixelSize) const;

private:
    struct Impl;
    explicit TrueTypeFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ws
