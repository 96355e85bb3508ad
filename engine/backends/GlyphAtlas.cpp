/*
 * Packs glyph bitmaps side by side on shelves in one square byte image. glyph() tries its two maps
 * first, then rasterises, places the bitmap at the shelf cursor and widens the dirty row range.
 * Returned pointers stay valid until reset(), because adding to an unordered_map does not move its
 * elements.
 */
#include "engine/backends/GlyphAtlas.h"

#include <algorithm>

namespace ws {

GlyphAtlas::GlyphAtlas(std::shared_ptr<TrueTypeFont> font, int size) : m_font(std::move(font)), m_size(size) { reset(); }

void GlyphAtlas::reset() {
    m_pixels.assign(size_t(m_size) * m_size, 0);
    m_glyphs.clear();
    m_blank.clear();
    m_shelfX = 1;
    m_shelfY = 1;
    m_shelfHeight = 0;
    m_dirtyFirst = 0;
    m_dirtyEnd = m_size;
    m_overflowed = false;
}

const AtlasGlyph* GlyphAtlas::glyph(uint32_t cp, int px) {
    px = std::clamp(px, 4, 256);
    // The clamp keeps px within the low 16 bits, so codepoint 65 at 20 pixels gives 65 * 65536 +
    // 20 = 4259860.
    const uint64_t key = (uint64_t(cp) << 16) | uint64_t(px);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;
    if (m_blank.count(key)) return nullptr;
    GlyphBitmap bm = m_font->rasterize(cp, float(px));
    if (bm.width == 0 || bm.height == 0) {
        // Remembering an empty result saves rasterising the same blank glyph on the next request.
        m_blank[key] = true;
        return nullptr;
    }
    // One pixel of padding keeps linear filtering from bleeding neighbours in.
    if (m_shelfX + bm.width + 1 > m_size) {
        m_shelfX = 1;
        // A shelf at row 1 whose tallest glyph has 20 rows puts the next shelf at row 22.
        m_shelfY += m_shelfHeight + 1;
        m_shelfHeight = 0;
    }
    if (bm.width + 2 > m_size || m_shelfY + bm.height + 1 > m_size) {
        m_overflowed = true;
        return nullptr;
    }
    for (int y = 0; y < bm.height; ++y)
        std::copy_n(bm.coverage.begin() + long(y) * bm.width, bm.width, m_pixels.begin() + long(m_shelfY + y) * m_size + m_shelfX);
    AtlasGlyph g;
    g.width = bm.width;
    g.height = bm.height;
    g.offsetX = bm.offsetX;
    g.offsetY = bm.offsetY;
    const float inv = 1.0f / float(m_size);
    g.u0 = float(m_shelfX) * inv;
    g.v0 = float(m_shelfY) * inv;
    g.u1 = float(m_shelfX + bm.width) * inv;
    g.v1 = float(m_shelfY + bm.height) * inv;
    m_dirtyFirst = std::min(m_dirtyFirst, m_shelfY);
    m_dirtyEnd = std::max(m_dirtyEnd, m_shelfY + bm.height);
    m_shelfX += bm.width + 1;
    m_shelfHeight = std::max(m_shelfHeight, bm.height);
    return &m_glyphs.emplace(key, g).first->second;
}

}  // namespace ws
