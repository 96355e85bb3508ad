/*
 * Turns a marked-up UTF-8 string into positioned glyphs. parse() cuts the text into spans of one
 * size and colour, with readTag() deciding what counts as a tag, and decodes each span to code
 * points. layout() flattens the spans into items with advances, wraps them into index ranges,
 * measures each line and finally places the glyphs by alignment. measure() runs the same path and
 * keeps only the size, so both agree on line breaks.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cctype>

namespace ws {
namespace {

std::string lower(std::string_view s) {
    std::string o(s);
    // The cast matters because tolower() is undefined for negative char values, which non-ASCII
    // bytes can be.
    for (char& c : o) c = char(std::tolower(static_cast<unsigned char>(c)));
    return o;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// A recognised tag at the start of `s` (which begins with '<'); kind None when not a tag.
struct Tag {
    enum class Kind { None, SizeOpen, SizeClose, ColorOpen, ColorClose, Ignored } kind = Kind::None;
    size_t length = 0;
    float size = 0;
    Color color;
};

// For "<size=20>" the '>' is at index 8, so the body is "size=20", the value "20" and the length
// 9. An unknown name or a bad value leaves kind at None, and the caller then treats the '<' as
// ordinary text.
Tag readTag(std::string_view s) {
    Tag t;
    size_t close = s.find('>');
    // Bounds how far a stray '<' can reach for its '>'.
    if (close == std::string_view::npos || close > 64) return t;
    std::string_view body = s.substr(1, close - 1);
    std::string name = lower(body.substr(0, body.find('=')));
    std::string_view value = body.find('=') == std::string_view::npos ? std::string_view{} : unquote(body.substr(body.find('=') + 1));
    t.length = close + 1;
    if (name == "size" && !value.empty()) {
        float v = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // The number must fill the whole value, so "20px" is rejected, as are 0 and 1000.
        if (ec == std::errc() && p == value.data() + value.size() && v > 0 && v < 1000) {
            t.kind = Tag::Kind::SizeOpen;
            t.size = v;
        }
    } else if (name == "/size" && value.empty()) {
        t.kind = Tag::Kind::SizeClose;
    } else if (name == "color" && !value.empty()) {
        if (TextLayout::parseColor(value, t.color)) t.kind = Tag::Kind::ColorOpen;
    } else if (name == "/color" && value.empty()) {
        t.kind = Tag::Kind::ColorClose;
    } else if ((name == "b" || name == "/b" || name == "i" || name == "/i") && value.empty()) {
        t.kind = Tag::Kind::Ignored;
    }
    return t;
}

}  // namespace

// Malformed input never fails: each undecodable byte becomes U+FFFD and decoding resumes at the
// next one. A three-byte sequence cut off after two bytes therefore gives two replacement
// characters.
std::u32string TextLayout::decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths
        // 2, 3 and 4. For C3 A9 that gives 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Accepts '#' with 3, 6 or 8 hex digits, or a name in any letter case. On failure out is left
// unchanged.
bool TextLayout::parseColor(std::string_view value, Color& out) {
    value = unquote(value);
    if (!value.empty() && value[0] == '#') {
        std::string_view h = value.substr(1);
        int d[8];
        // Stops at eight digits to stay inside d; longer values are turned down by the length
        // checks below.
        for (size_t k = 0; k < h.size() && k < 8; ++k) {
            d[k] = hexDigit(h[k]);
            if (d[k] < 0) return false;
        }
        if (h.size() == 3) {
            // Multiplying by 17 doubles a digit, so "#f80" becomes 255, 136, 0.
            out = Color::rgb8(d[0] * 17, d[1] * 17, d[2] * 17);
            return true;
        }
        if (h.size() == 6 || h.size() == 8) {
            out = Color::rgb8(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], h.size() == 8 ? d[6] * 16 + d[7] : 255);
            return true;
        }
        return false;
    }
    struct Named { const char* name; Color c; };
    static const Named kNames[] = {
        {"black", {0, 0, 0}}, {"white", {1, 1, 1}}, {"red", {1, 0, 0}}, {"green", Color::rgb8(0, 128, 0)},
        {"lime", {0, 1, 0}}, {"blue", {0, 0, 1}}, {"yellow", {1, 1, 0}}, {"cyan", {0, 1, 1}},
        {"aqua", {0, 1, 1}}, {"magenta", {1, 0, 1}}, {"fuchsia", {1, 0, 1}}, {"grey", Color::rgb8(128, 128, 128)},
        {"gray", Color::rgb8(128, 128, 128)}, {"orange", Color::rgb8(255, 165, 0)}, {"purple", Color::rgb8(128, 0, 128)},
        {"brown", Color::rgb8(165, 42, 42)}, {"maroon", Color::rgb8(128, 0, 0)}, {"navy", Color::rgb8(0, 0, 128)},
        {"olive", Color::rgb8(128, 128, 0)}, {"teal", Color::rgb8(0, 128, 128)}, {"silver", Color::rgb8(192, 192, 192)},
        {"darkblue", Color::rgb8(0, 0, 160)}, {"lightblue", Color::rgb8(173, 216, 230)},
    };
    std::string n = lower(value);
    for (const Named& k : kNames) {
        if (n == k.name) {
            out = k.c;
            return true;
        }
    }
    return false;
}

// Sizes and colours sit on separate stacks, so their tags may overlap without nesting properly.
// The bottom entries are the caller's defaults and are never popped, which keeps back() valid when
// there are too many closing tags.
std::vector<TextSpan> TextLayout::parse(std::string_view text, float pixelSize, Color color, bool rich) {
    std::vector<TextSpan> spans;
    if (!rich) {
        spans.push_back({decodeUtf8(text), pixelSize, color});
        return spans;
    }
    std::vector<float> sizes{pixelSize};
    std::vector<Color> colors{color};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        spans.push_back({decodeUtf8(pending), sizes.back(), colors.back()});
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            Tag t = readTag(text.substr(i));
            if (t.kind != Tag::Kind::None) {
                // Text gathered so far must be emitted before the stacks change, or it would take
                // the new style.
                flush();
                switch (t.kind) {
                    case Tag::Kind::SizeOpen: sizes.push_back(t.size); break;
                    case Tag::Kind::SizeClose: if (sizes.size() > 1) sizes.pop_back(); break;
                    // Alpha is scaled by the caller's colour, not the enclosing tag's, so a run at
                    // 0.5 fades tagged text equally and nested tags don't compound.
                    case Tag::Kind::ColorOpen: colors.push_back(Color{t.color.r, t.color.g, t.color.b, t.color.a * color.a}); break;
                    case Tag::Kind::ColorClose: if (colors.size() > 1) colors.pop_back(); break;
                    default: break;
                }
                i += t.length;
                continue;
            }
        }
        pending.push_back(text[i]);
        ++i;
    }
    flush();
    return spans;
}

// Uses the same readTag() test as parse(), so it removes exactly the tags that rich text would
// consume.
std::string TextLayout::stripMarkup(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            Tag t = readTag(text.substr(i));
            if (t.kind != Tag::Kind::None) {
                i += t.length;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

TextLayoutResult TextLayout::layout(const FontMetrics& font, const OverlayText& run) {
    struct Item {
        uint32_t cp;
        float size;
        Color color;
        float advance;
    };
    std::vector<Item> items;
    for (const TextSpan& s : parse(run.text, run.pixelSize, run.color, run.richText)) {
        for (char32_t c : s.text) {
            if (c == '\r') continue;
            items.push_back({uint32_t(c), s.pixelSize, s.color, 0.0f});
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        it.advance = it.cp == '\n' ? 0.0f : font.advance(it.cp, it.size);
        // Kerning goes into the left item's advance, and only between equal sizes, since it is
        // looked up for a single size.
        if (i + 1 < items.size() && items[i + 1].size == it.size && it.cp != '\n')
            it.advance += font.kerning(it.cp, items[i + 1].cp, it.size);
    }

    // Greedy wrapping into [begin, end) ranges; the breaking space stays on the upper line.
    struct Line { size_t begin, end; };
    std::vector<Line> lines;
    const float wrapWidth = run.wrap ? run.rect.width : 0.0f;
    size_t start = 0, lastSpace = std::string::npos;
    float x = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == '\n') {
            lines.push_back({start, i});
            start = i + 1;
            x = 0;
            lastSpace = std::string::npos;
            continue;
        }
        // Spaces never start a new line themselves and may hang past the edge. Requiring i > start
        // keeps at least one item on a line, even when a glyph is wider than the rectangle.
        if (wrapWidth > 0 && it.cp != ' ' && x + it.advance > wrapWidth + 0.01f && i > start) {
            // With advances of 10 and a width of 35, "ab cd" overflows at 'c' and splits after the
            // space into [0, 3) and [3, 5). "abcd" has no space and splits before 'd'.
            if (lastSpace != std::string::npos) {
                lines.push_back({start, lastSpace + 1});
                start = lastSpace + 1;
            } else {
                lines.push_back({start, i});
                start = i;
            }
            x = 0;
            // Items carried down from the upper line already take up room on the new one.
            for (size_t k = start; k < i; ++k) x += items[k].advance;
            lastSpace = std::string::npos;
        }
        if (it.cp == ' ') lastSpace = i;
        x += it.advance;
    }
    // Added unconditionally, so empty text counts as one line and a trailing newline adds an empty
    // one.
    lines.push_back({start, items.size()});

    struct LineMetrics { float width, ascent, height; };
    std::vector<LineMetrics> metrics;
    float totalHeight = 0, maxWidth = 0;
    for (const Line& l : lines) {
        float w = 0, trimmed = 0, asc = 0, h = 0;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            if (it.cp == '\n') continue;
            w += it.advance;
            // Width stops at the last visible item, so trailing spaces don't shift centred or
            // right-aligned lines.
            if (it.cp != ' ' && it.cp != '\t') trimmed = w;
            asc = std::max(asc, font.ascent(it.size));
            h = std::max(h, font.lineHeight(it.size) * run.lineSpacing);
        }
        // An empty line has no items to measure and takes its height from the run's own size.
        if (h == 0) {
            asc = font.ascent(run.pixelSize);
            h = font.lineHeight(run.pixelSize) * run.lineSpacing;
        }
        metrics.push_back({trimmed, asc, h});
        totalHeight += h;
        maxWidth = std::max(maxWidth, trimmed);
    }

    TextLayoutResult out;
    out.size = {maxWidth, totalHeight};
    out.lineCount = int(lines.size());
    float y = run.rect.y;
    // A block 40 high in a rectangle of 100 starts 30 below the top; taller blocks stick out
    // equally at both ends.
    if (run.vAlign == VAlign::Middle) y += (run.rect.height - totalHeight) * 0.5f;
    if (run.vAlign == VAlign::Bottom) y += run.rect.height - totalHeight;
    for (size_t li = 0; li < lines.size(); ++li) {
        const LineMetrics& m = metrics[li];
        float px = run.rect.x;
        if (run.hAlign == HAlign::Center) px += (run.rect.width - m.width) * 0.5f;
        if (run.hAlign == HAlign::Right) px += run.rect.width - m.width;
        // The tallest ascent sets the baseline, so mixed sizes on a line share it.
        float baseline = y + m.ascent;
        for (size_t k = lines[li].begin; k < lines[li].end; ++k) {
            const Item& it = items[k];
            if (it.cp != ' ' && it.cp != '\n' && it.cp != '\t')
                out.glyphs.push_back({it.cp, px, baseline, it.size, it.color});
            px += it.advance;
        }
        y += m.height;
    }
    return out;
}

Vec2 TextLayout::measure(const FontMetrics& font, std::string_view text, float pixelSize, bool rich, float maxWidth) {
    OverlayText run;
    run.text = std::string(text);
    run.pixelSize = pixelSize;
    run.richText = rich;
    // A maxWidth of zero or less turns wrapping off, leaving only explicit newlines to break
    // lines.
    run.wrap = maxWidth > 0;
    run.rect = {0, 0, maxWidth, 0};
    return layout(font, run).size;
}

}  // namespace ws
