/*
 * Reads a TrueType font file and answers metric and bitmap queries for single codepoints. Loading
 * parses the file once and keeps the vertical metrics in font units; each query scales them to the
 * requested pixel size. Advance, kerning and bitmaps share one glyph lookup with fallbacks, so a
 * replaced character is measured as the glyph that gets drawn.
 */
#include "engine/backends/TrueTypeFont.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace ws {

struct TrueTypeFont::Impl {
    std::vector<unsigned char> ttf;  // stbtt keeps pointers into it
    stbtt_fontinfo info{};
    // Unscaled font units, with descent stored as a positive depth.
    float unitsAscent = 0, unitsDescent = 0, unitsGap = 0;
    float scaleFor(float px) const { return stbtt_ScaleForPixelHeight(&info, px); }
    int glyph(uint32_t cp) const {
        int g = stbtt_FindGlyphIndex(&info, int(cp));
        // Unknown codepoints fall back to the replacement character, then to '?'.
        if (g == 0) g = stbtt_FindGlyphIndex(&info, 0xFFFD);
        // Index 0 is the font's missing-glyph entry; it is still returned when '?' is absent too.
        if (g == 0) g = stbtt_FindGlyphIndex(&info, '?');
        return g;
    }
};

TrueTypeFont::TrueTypeFont(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
TrueTypeFont::~TrueTypeFont() = default;

std::shared_ptr<TrueTypeFont> TrueTypeFont::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("font: cannot open " + path);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = impl->ttf.size() > 12 ? stbtt_GetFontOffsetForIndex(impl->ttf.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->ttf.data(), offset)) {
        Log::error("font: " + path + " is not a TrueType font");
        return nullptr;
    }
    int a, d, g;
    stbtt_GetFontVMetrics(&impl->info, &a, &d, &g);
    impl->unitsAscent = float(a);
    // stb_truetype reports descent as negative below the baseline, so -500 is stored as 500.
    impl->unitsDescent = float(-d);
    impl->unitsGap = float(g);
    // The constructor is private, which rules out make_shared. Moving the unique_ptr leaves Impl
    // where it is, so the pointers inside `info` stay valid.
    return std::shared_ptr<TrueTypeFont>(new TrueTypeFont(std::move(impl)));
}

float TrueTypeFont::advance(uint32_t cp, float px) const {
    // A tab is always four spaces wide, wherever it falls in the line; there are no tab stops.
    if (cp == '\t') return advance(' ', px) * 4;
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&m_impl->info, m_impl->glyph(cp), &adv, &lsb);
    return float(adv) * m_impl->scaleFor(px);
}

float TrueTypeFont::kerning(uint32_t a, uint32_t b, float px) const {
    return float(stbtt_GetGlyphKernAdvance(&m_impl->info, m_impl->glyph(a), m_impl->glyph(b))) * m_impl->scaleFor(px);
}

float TrueTypeFont::ascent(float px) const { return m_impl->unitsAscent * m_impl->scaleFor(px); }
float TrueTypeFont::descent(float px) const { return m_impl->unitsDescent * m_impl->scaleFor(px); }
float TrueTypeFont::lineGap(float px) const { return m_impl->unitsGap * m_impl->scaleFor(px); }

// Asks the font directly, because the lookup with fallbacks would hide a missing character.
bool TrueTypeFont::hasGlyph(uint32_t cp) const { return stbtt_FindGlyphIndex(&m_impl->info, int(cp)) != 0; }

GlyphBitmap TrueTypeFont::rasterize(uint32_t cp, float px) const {
    GlyphBitmap g;
    float s = m_impl->scaleFor(px);
    int glyph = m_impl->glyph(cp);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&m_impl->info, glyph, s, s, &x0, &y0, &x1, &y1);
    // Glyphs without ink return a zero-sized bitmap; their width still comes from advance.
    if (x1 <= x0 || y1 <= y0) return g;
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.offsetX = x0;
    g.offsetY = y0;
    g.coverage.assign(size_t(g.width) * g.height, 0);
    // The stride equals the width, so rows are packed as GlyphBitmap expects.
    stbtt_MakeGlyphBitmap(&m_impl->info, g.coverage.data(), g.width, g.height, g.width, s, s, glyph);
    return g;
}

}  // namespace ws
