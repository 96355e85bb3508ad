// A cache of rasterised glyphs packed into one square coverage image (shelf packing), filled on
// demand per (codepoint, whole pixel size). The GL renderer uploads the changed rows. When the
// image is full, glyphs that do not fit are skipped until reset() (the renderer resets between
// frames).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backends/TrueTypeFont.h"

namespace ws {

/// Where a glyph sits in the atlas and how to place it from the pen.
struct AtlasGlyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
};

class GlyphAtlas {
public:
    GlyphAtlas(std::shared_ptr<TrueTypeFont> font, int size = 1024);
    /// The glyph at a size, rasterised now when new; nullptr when it has no pixels or no room.
    const AtlasGlyph* glyph(uint32_t codepoint, int pixelSize);
    int size() const { return m_size; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    /// Rows changed since the last markClean(), as [first, last); empty when clean.
    int dirtyFirstRow() const { return m_dirtyFirst; }
    int dirtyEndRow() const { return m_dirtyEnd; }
    void markClean() { m_dirtyFirst = m_size; m_dirtyEnd = 0; }
    /// True once a glyph did not fit.
    bool overflowed() const { return m_overflowed; }
    /// Empties the atlas (all rows dirty).
    void reset();
    const TrueTypeFont& font() const { return *m_font; }

private:
    std::shared_ptr<TrueTypeFont> m_font;
    int m_size;
    std::vector<uint8_t> m_pixels;
    std::unordered_map<uint64_t, AtlasGlyph> m_glyphs;
    std::unordered_map<uint64_t, bool> m_blank;
    int m_shelfX = 1, m_shelfY = 1, m_shelfHeight = 0;
    int m_dirtyFirst = 0, m_dirtyEnd = 0;
    bool m_overflowed = false;
};

}  // namespace ws
