/*
 * Checks text layout from markup to placed glyphs: splitting into styled spans, reading colours,
 * decoding UTF-8, and wrapping, aligning and measuring with fixed-width metrics that make the
 * positions computable by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

namespace ws {
namespace {

TEST(TextLayout, MarkupSplitsIntoSizedColouredSpans) {
    auto spans = TextLayout::parse("a<size=35>42%</size><color=#FF0000>r<color=blue>b</color></color><b>c</b>", 20, Color::white(), true);
    // Closing a colour returns to the one outside it, so after both closing tags "c" is white
    // again.
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, U"a");
    EXPECT_EQ(spans[0].pixelSize, 20);
    EXPECT_EQ(spans[1].text, U"42%");
    EXPECT_EQ(spans[1].pixelSize, 35);
    EXPECT_EQ(spans[2].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(spans[3].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(spans[4].text, U"c");
    EXPECT_EQ(spans[4].color, Color::white());
}

TEST(TextLayout, MalformedTagsStayLiteral) {
    struct Case {
        const char* in;
        const char* visible;
    };
    // An opening tag with a bad value stays as text, but its closing tag is still removed, as is
    // one that closes nothing.
    const Case cases[] = {
        {"<size=35>50%</size>", "50%"},
        {"a < b", "a < b"},
        {"<size=abc>x</size>", "<size=abc>x"},
        {"<color=nocolour>x</color>", "<color=nocolour>x"},
        {"<color=\"red\">x</color>", "x"},
        {"</size>stray", "stray"},
        {"<unknown>x", "<unknown>x"},
        {"<b><i>x</i></b>", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout::stripMarkup(c.in), c.visible) << c.in;
}

TEST(TextLayout, ColourValues) {
    Color c;
    ASSERT_TRUE(TextLayout::parseColor("#ffcc33", c));
    EXPECT_EQ(c, Color::rgb8(255, 204, 51));
    ASSERT_TRUE(TextLayout::parseColor("#FFFFFF80", c));
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
    ASSERT_TRUE(TextLayout::parseColor("Yellow", c));
    EXPECT_EQ(c, (Color{1, 1, 0, 1}));
    // Five digits fit neither the six-digit form nor the eight-digit one with alpha.
    EXPECT_FALSE(TextLayout::parseColor("#12345", c));
    EXPECT_FALSE(TextLayout::parseColor("#GG0000", c));
}

TEST(TextLayout, WrapsAtSpacesAndAligns) {
    FixedFontMetrics f;  // 0.55 em: 11 px a glyph at size 20
    OverlayText t;
    t.text = "aaa bbb ccc";
    t.pixelSize = 20;
    t.rect = {100, 50, 80, 200};  // room for 7 glyphs a line
    TextLayoutResult r = TextLayout::layout(f, t);
    EXPECT_EQ(r.lineCount, 2);
    // The text has 11 characters, but spaces produce no glyph. They still take up room: "bbb"
    // starts 4 × 11 px in.
    ASSERT_EQ(r.glyphs.size(), 9u);
    EXPECT_FLOAT_EQ(r.glyphs[0].x, 100);
    EXPECT_FLOAT_EQ(r.glyphs[3].x, 100 + 4 * 11);  // "bbb" stays on the first line
    EXPECT_FLOAT_EQ(r.glyphs[6].x, 100);           // "ccc" starts the second
    EXPECT_FLOAT_EQ(r.glyphs[0].baseline, 50 + 20 * 0.76f);
    EXPECT_FLOAT_EQ(r.glyphs[6].baseline, 50 + 20 + 20 * 0.76f);
    EXPECT_FLOAT_EQ(r.size.x, 77);

    t.hAlign = HAlign::Right;
    t.vAlign = VAlign::Bottom;
    r = TextLayout::layout(f, t);
    // The right edge is 100 + 80 = 180, and "ccc" is 33 wide. The bottom is 50 + 200 = 250, one 20
    // px line below the last line's top.
    EXPECT_FLOAT_EQ(r.glyphs[6].x, 180 - 33);
    EXPECT_FLOAT_EQ(r.glyphs[6].baseline, 250 - 20 + 20 * 0.76f);

    // A word longer than the line breaks inside; no wrapping keeps one line.
    t.text = "abcdefghijkl";
    t.hAlign = HAlign::Left;
    EXPECT_EQ(TextLayout::layout(f, t).lineCount, 2);
    t.wrap = false;
    EXPECT_EQ(TextLayout::layout(f, t).lineCount, 1);
    EXPECT_EQ(TextLayout::measure(f, "ab\ncd", 20), (Vec2{22, 40}));
    // Markup does not take room; a bigger run makes its line taller.
    EXPECT_EQ(TextLayout::measure(f, "<color=red>ab</color>", 20).x, 22);
    EXPECT_EQ(TextLayout::measure(f, "a<size=40>b</size>", 20), (Vec2{11 + 22, 40}));
}

TEST(TextLayout, Utf8DecodingReplacesBadBytes) {
    EXPECT_EQ(TextLayout::decodeUtf8("h\xC3\xA9!"), U"h\u00e9!");
    EXPECT_EQ(TextLayout::decodeUtf8("\xE2\x82\xAC"), U"\u20ac");
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one. The bad byte becomes a single U+FFFD and decoding goes on with the next.
    EXPECT_EQ(TextLayout::decodeUtf8("a\xFF" "b"), U"a\uFFFDb");
    EXPECT_EQ(TextLayout::decodeUtf8("\xC3"), U"\uFFFD");
}

}  // namespace
}  // namespace ws
