// Rich-text parsing and line layout for overlay text runs. Markup: <size=N>..</size>,
// <color=#RRGGBB[AA]>..</color> or <color=name>..</color>, <b> and <i> accepted and ignored.
// Anything that is not a well-formed known tag is drawn as written. Depends on FontMetrics only.
// Limits: left-to-right scripts, no shaping; wrapping breaks at spaces, or inside a word longer
// than the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontMetrics.h"
#include "engine/render/RenderTypes.h"

namespace ws {

/// A stretch of text with one size and colour, after markup is applied.
struct TextSpan {
    std::u32string text;
    float pixelSize = 16.0f;
    Color color = Color::white();
};

/// One placed glyph: pen position on the baseline, in pixels (same space as the layout rect).
struct PlacedGlyph {
    uint32_t codepoint = 0;
    float x = 0;
    float baseline = 0;
    float pixelSize = 16.0f;
    Color color = Color::white();
};

/// Result of laying out a text run.
struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;  ///< visible glyphs only (no spaces or line breaks)
    Vec2 size;                        ///< width of the widest line, height of all lines, pixels
    int lineCount = 0;
};

class TextLayout {
public:
    /// Decodes UTF-8; invalid bytes become U+FFFD.
    static std::u32string decodeUtf8(std::string_view text);
    /// Splits `text` into spans; with `rich` false the whole text is one span.
    static std::vector<TextSpan> parse(std::string_view text, float pixelSize, Color color, bool rich);
    /// Text with the markup tags removed (what a reader sees).
    static std::string stripMarkup(std::string_view text);
    /// Parses a colour value of the markup: #RGB, #RRGGBB, #RRGGBBAA or a name (red, white ...).
    static bool parseColor(std::string_view value, Color& out);
    /// Lays out `run` in its rect with its alignment and wrapping.
    static TextLayoutResult layout(const FontMetrics& font, const OverlayText& run);
    /// Size the text takes; `maxWidth` 0 means no wrapping.
    static Vec2 measure(const FontMetrics& font, std::string_view text, float pixelSize, bool rich = true,
                        float maxWidth = 0.0f);
};

}  // namespace ws
