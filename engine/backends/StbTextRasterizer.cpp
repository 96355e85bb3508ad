/*
 * Lays out and draws single lines of text from a TrueType font. Loading fills the shared font
 * state, and until that succeeds the metrics return 0 and drawing does nothing. Measuring and
 * drawing both decode the UTF-8 into codepoints and walk them with the same advance and kerning
 * sums, so a measured width matches the distance the pen travels. Drawing rasterises each glyph at
 * its fractional pen position and merges it into the caller's buffer.
 */
#include "engine/backends/StbTextRasterizer.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace ws {

struct StbTextRasterizer::Impl {
    std::vector<unsigned char> ttf;  // must outlive `font`, which points into it
    stbtt_fontinfo font{};
    // Guards every use of `font`, whose pointers mean nothing until a load has succeeded.
    bool ok = false;
};

namespace {

// Decodes UTF-8; a malformed byte reads as U+FFFD and decoding goes on with the next byte.
std::vector<int> codepoints(std::string_view s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead byte: masks 0x1F, 0x0F and 0x07 for
        // lengths 2, 3 and 4. For C3 A9 this gives 3, and the loop then makes (3 << 6) | 0x29 =
        // 0xE9.
        int cp = len == 1 ? c : c & (0x7F >> len);
        bool good = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) good = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!good) {
            out.push_back(0xFFFD);
            // Skipping one byte, not the whole sequence, keeps a character that follows a broken
            // lead: C3 41 yields U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

}  // namespace

StbTextRasterizer::StbTextRasterizer() : m_impl(std::make_unique<Impl>()) {}
StbTextRasterizer::~StbTextRasterizer() = default;

bool StbTextRasterizer::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("Font '" + path + "' cannot be opened");
        return false;
    }
    // Replaces the bytes of an earlier font, so `ok` has to be worked out anew below; a file that
    // cannot be opened returns before this and leaves the earlier font usable.
    m_impl->ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The stb call is given no length, so a buffer too short for a font header must not reach it.
    int offset = m_impl->ttf.size() >= 12 ? stbtt_GetFontOffsetForIndex(m_impl->ttf.data(), 0) : -1;
    m_impl->ok = offset >= 0 && stbtt_InitFont(&m_impl->font, m_impl->ttf.data(), offset) != 0;
    if (!m_impl->ok) Log::error("Font '" + path + "' is not a TrueType font");
    return m_impl->ok;
}

bool StbTextRasterizer::loaded() const { return m_impl->ok; }

float StbTextRasterizer::ascent(float px) const {
    if (!m_impl->ok) return 0.0f;
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&m_impl->font, &a, &d, &g);
    return float(a) * stbtt_ScaleForPixelHeight(&m_impl->font, px);
}

float StbTextRasterizer::lineHeight(float px) const {
    if (!m_impl->ok) return 0.0f;
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&m_impl->font, &a, &d, &g);
    // Descent `d` is negative below the baseline, so subtracting it adds its depth. With a = 1900,
    // d = -500, g = 100 and px = 24 the scale is 24 / 2400 = 0.01 and the line height 25 pixels.
    return float(a - d + g) * stbtt_ScaleForPixelHeight(&m_impl->font, px);
}

float StbTextRasterizer::measure(std::string_view utf8, float px) const {
    if (!m_impl->ok) return 0.0f;
    float scale = stbtt_ScaleForPixelHeight(&m_impl->font, px);
    std::vector<int> cps = codepoints(utf8);
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&m_impl->font, cps[i], &adv, &lsb);
        w += float(adv) * scale;
        // Kerning belongs to a pair, so the last character adds none.
        if (i + 1 < cps.size()) w += scale * float(stbtt_GetCodepointKernAdvance(&m_impl->font, cps[i], cps[i + 1]));
    }
    return w;
}

void StbTextRasterizer::draw(std::string_view utf8, float px, float x, float baseline, std::span<uint8_t> target,
                             int width, int height) const {
    if (!m_impl->ok || width <= 0 || height <= 0 || target.size() < size_t(width) * size_t(height)) return;
    const stbtt_fontinfo* font = &m_impl->font;
    float scale = stbtt_ScaleForPixelHeight(font, px);
    std::vector<int> cps = codepoints(utf8);
    std::vector<unsigned char> glyph;
    float pen = x;
    const float baseFloor = std::floor(baseline);
    for (size_t i = 0; i < cps.size(); ++i) {
        int cp = cps[i];
        float penFloor = std::floor(pen);
        // The whole part of the pen picks the pixel and the fraction is passed to the rasteriser:
        // pen 10.25 gives pixel 10 and shift 0.25. Floor keeps the shift non-negative left of zero
        // too, as -0.25 gives pixel -1 and shift 0.75.
        float shiftX = pen - penFloor, shiftY = baseline - baseFloor;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(font, cp, scale, scale, shiftX, shiftY, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            glyph.assign(size_t(gw) * size_t(gh), 0);
            stbtt_MakeCodepointBitmapSubpixel(font, glyph.data(), gw, gh, gw, scale, scale, shiftX, shiftY, cp);
            // The box is relative to the pen with y down, so y0 is negative above the baseline:
            // baseline 20 and y0 = -14 put the top row at 6.
            int ox = int(penFloor) + x0, oy = int(baseFloor) + y0;
            for (int gy = 0; gy < gh; ++gy) {
                int ty = oy + gy;
                if (ty < 0 || ty >= height) continue;
                for (int gx = 0; gx < gw; ++gx) {
                    int tx = ox + gx;
                    if (tx < 0 || tx >= width) continue;
                    uint8_t& dst = target[size_t(ty) * size_t(width) + size_t(tx)];
                    // Where neighbouring glyph boxes overlap, the larger value stops an empty
                    // corner of one from erasing the other.
                    dst = std::max(dst, glyph[size_t(gy) * size_t(gw) + size_t(gx)]);
                }
            }
        }
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(font, cp, &adv, &lsb);
        // Runs for glyphs without a bitmap as well, which is how spaces move the pen.
        pen += float(adv) * scale;
        if (i + 1 < cps.size()) pen += scale * float(stbtt_GetCodepointKernAdvance(font, cp, cps[i + 1]));
    }
}

}  // namespace ws
