// Font measurements that text layout needs, independent of how glyphs are rasterised.
// The GL backend supplies the real font (stb_truetype, DejaVu Sans); headless runs may use the
// fixed approximation below, which is close to DejaVu Sans for Latin text.
#pragma once

#include <cstdint>

namespace ws {

/// Horizontal and vertical metrics of one font, scaled to a pixel size (the line height em).
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    /// Pen advance of `codepoint` at `pixelSize`, pixels.
    virtual float advance(uint32_t codepoint, float pixelSize) const = 0;
    /// Extra advance between two codepoints (usually negative), pixels.
    virtual float kerning(uint32_t first, uint32_t second, float pixelSize) const = 0;
    /// Height above the baseline at `pixelSize`, pixels.
    virtual float ascent(float pixelSize) const = 0;
    /// Depth below the baseline (positive), pixels.
    virtual float descent(float pixelSize) const = 0;
    /// Gap between lines, pixels.
    virtual float lineGap(float pixelSize) const = 0;
    /// Baseline-to-baseline distance for single spacing.
    float lineHeight(float pixelSize) const { return ascent(pixelSize) + descent(pixelSize) + lineGap(pixelSize); }
};

/// Fixed-width stand-in: every glyph advances 0.55 em, ascent 0.76 em, descent 0.24 em.
class FixedFontMetrics final : public FontMetrics {
public:
    float advance(uint32_t codepoint, float pixelSize) const override {
        return codepoint == '\t' ? pixelSize * 2.2f : pixelSize * 0.55f;
    }
    float kerning(uint32_t, uint32_t, float) const override { return 0.0f; }
    float ascent(float pixelSize) const override { return pixelSize * 0.76f; }
    float descent(float pixelSize) const override { return pixelSize * 0.24f; }
    float lineGap(float) const override { return 0.0f; }
};

}  // namespace ws
