/*
 * Paints a splash picture and two states of a consent screen, ticked and unticked, as 1280 x 720
 * JPEGs. One dusk landscape is rendered first, and each picture works on its own copy of it.
 * Everything is painted back to front, so the order of the fill and text calls decides what covers
 * what. Positions are fixed pixels with y pointing down, and the random seeds are constants, so
 * scenery comes out the same on each run.
 */
#include "PictureGen.h"

#include <cmath>
#include <vector>

#include "Canvas.h"
#include "Noise.h"
#include "Rng.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace ws::contentgen {
namespace {

constexpr int kW = 1280, kH = 720;

Color mix(Color a, Color b, float t) { return lerp(a, b, t); }

// Height of a mountain ridge at x: a fractal line, `layer` picks an independent one.
float ridge(const Noise& noise, float x, int layer, float base, float amplitude) {
    // The picture spans 6 noise units of a period of 64, so no ridge repeats. The noise lies in
    // [0, 1], so the line stays between base - amplitude and base: 610 to 700 for the nearest
    // layer.
    float n = noise.fbm(x / kW * 6.0f, float(layer) * 3.7f, 64, 5, 0.5f);
    return base - amplitude * n;
}

void pine(Canvas& c, Vec2 foot, float height, Color colour) {
    float w = height * 0.36f;
    std::vector<std::vector<Vec2>> tiers;
    for (int t = 0; t < 3; ++t) {
        // For a height of 100 the tiers start 12, 39 and 66 above the foot and peak at 55, 82 and
        // 109, so each overlaps the next. The tip therefore stands higher than `height`, and the
        // fill box below allows 1.2 times it.
        float top = foot.y - height * (0.45f + 0.27f * float(t)) - height * 0.1f;
        float bottom = foot.y - height * (0.12f + 0.27f * float(t));
        float half = w * (1.0f - 0.25f * float(t));
        tiers.push_back({{foot.x - half, bottom}, {foot.x + half, bottom}, {foot.x, top}});
    }
    int x0 = int(foot.x - w) - 2, x1 = int(foot.x + w) + 3, y0 = int(foot.y - height * 1.2f) - 2;
    c.fillBox(x0, y0, x1, int(foot.y) + 2, false, [&](Vec2 p) {
        float d = sdf::box(p, {foot.x, foot.y - height * 0.06f}, {height * 0.04f, height * 0.08f}, 0);
        for (auto& t : tiers) d = std::min(d, sdf::polygon(p, t));
        return d;
    }, [colour](Vec2, float) { return colour; });
}

void deer(Canvas& c, Vec2 at, float s, Color colour) {
    auto shape = [=](Vec2 p) {
        // Dividing by `s` lets the body be described in fixed units; the result is multiplied by
        // `s` again at the end so that the edge is still anti-aliased over one pixel.
        Vec2 q = (p - at) / s;  // deer units: body about 2 wide, facing left
        // A stretched circle: exact on the ellipse's outline, only approximate away from it, which
        // is enough for filling.
        float d = (Vec2(q.x / 1.0f, q.y / 0.42f).length() - 1.0f) * 0.42f;                 // body
        d = std::min(d, sdf::segment(q, {-0.75f, -0.15f}, {-1.05f, -0.95f}) - 0.17f);       // neck
        d = std::min(d, (Vec2((q.x + 1.25f) / 0.34f, (q.y + 1.05f) / 0.16f).length() - 1.0f) * 0.16f);  // head
        d = std::min(d, sdf::segment(q, {-1.0f, -1.15f}, {-0.95f, -1.3f}) - 0.06f);         // ear
        for (float lx : {-0.7f, -0.45f, 0.55f, 0.8f}) d = std::min(d, sdf::segment(q, {lx, 0.1f}, {lx + 0.05f, 1.35f}) - 0.07f);
        // antlers: two forks
        d = std::min(d, sdf::segment(q, {-1.08f, -1.18f}, {-0.85f, -1.9f}) - 0.035f);
        d = std::min(d, sdf::segment(q, {-0.93f, -1.62f}, {-0.62f, -1.85f}) - 0.03f);
        d = std::min(d, sdf::segment(q, {-1.12f, -1.18f}, {-1.35f, -1.85f}) - 0.035f);
        d = std::min(d, sdf::segment(q, {-1.27f, -1.6f}, {-1.6f, -1.72f}) - 0.03f);
        d = std::min(d, sdf::segment(q, {0.9f, -0.15f}, {1.08f, -0.05f}) - 0.08f);           // tail
        return d * s;
    };
    // The box is lopsided because the head and antlers reach about 1.6 units left and 1.9 up,
    // while the tail ends near 1.2 right and the hooves near 1.4 down. A part added outside it
    // would be clipped.
    c.fillBox(int(at.x - 2.2f * s), int(at.y - 2.2f * s), int(at.x + 1.6f * s), int(at.y + 1.6f * s), false, shape,
              [colour](Vec2, float) { return colour; });
}

void landscape(Canvas& c) {
    Noise noise(404);
    const float horizon = 470.0f;
    const Vec2 sun(1010, 300);
    c.forEach([&](int x, int y, Color& px) {
        float t = math::clamp01(float(y) / horizon);
        Color sky = t < 0.6f ? mix(Color(0.04f, 0.06f, 0.17f), Color(0.36f, 0.22f, 0.38f), t / 0.6f)
                             : mix(Color(0.36f, 0.22f, 0.38f), Color(0.98f, 0.60f, 0.28f), (t - 0.6f) / 0.4f);
        float r = (Vec2(float(x), float(y)) - sun).length();
        float glow = std::exp(-r / 170.0f) * 0.55f;
        px = mix(sky, Color(1.0f, 0.85f, 0.55f), glow);
    });
    // This one generator places the stars and later the pines, so changing how many numbers the
    // stars draw also moves every tree.
    Rng rng(12);
    for (int i = 0; i < 260; ++i) {
        int x = int(rng.below(kW)), y = int(rng.below(int(horizon * 0.55f)));
        // Stars fade out towards the lower end of their band, where the sky grows brighter.
        c.blend(x, y, Color(1, 1, 1), rng.range(0.2f, 0.9f) * (1.0f - float(y) / (horizon * 0.55f)));
    }
    c.fill([&](Vec2 p) { return sdf::circle(p, sun, 46); }, Color(1.0f, 0.92f, 0.70f));

    struct Layer {
        float base, amplitude;
        Color colour;
    };
    const Layer layers[] = {
        {430, 190, Color(0.40f, 0.27f, 0.42f)},
        {500, 150, Color(0.24f, 0.16f, 0.30f)},
        {590, 120, Color(0.11f, 0.08f, 0.15f)},
        {700, 90, Color(0.03f, 0.04f, 0.05f)},
    };
    // Runs from the farthest ridge to the nearest, each covering the lower part of those behind
    // it.
    for (int l = 0; l < 4; ++l) {
        const Layer& L = layers[l];
        // Heights depend on x alone, so they are computed once per column instead of once per
        // pixel.
        std::vector<float> heights(kW);
        for (int x = 0; x < kW; ++x) heights[size_t(x)] = ridge(noise, float(x), l, L.base, L.amplitude);
        c.forEach([&](int x, int y, Color& px) {
            float h = heights[size_t(x)];
            // Coverage of the pixel by the ground: with h = 500.2, row 499 gets 0, row 500 gets
            // 0.3 and row 501 gets 1.
            float cover = math::clamp01(float(y) + 0.5f - h);
            if (cover > 0) {
                // Haze: the top of each ridge catches a little of the sky.
                float haze = math::clamp01(1.0f - (float(y) - h) / 160.0f) * (l < 3 ? 0.18f : 0.0f);
                Color k = mix(L.colour, Color(0.95f, 0.60f, 0.40f), haze);
                px = mix(px, k, cover);
            }
        });
    }
    // Pines and a stag on the nearest ridge.
    for (int i = 0; i < 34; ++i) {
        float x = rng.range(0, kW);
        if (x > 330 && x < 470) continue;  // keep the stag clear
        // The layer number, base and amplitude must match the last entry of `layers`, or the trees
        // leave the ground. The extra 6 pixels sink the foot below the crest.
        float foot = ridge(noise, x, 3, 700, 90) + 6.0f;
        pine(c, {x, foot}, rng.range(60, 150), Color(0.02f, 0.03f, 0.03f));
    }
    float stagFoot = ridge(noise, 400, 3, 700, 90);
    // At scale 30 the legs reach about 42.6 pixels below the body's centre, so raising it by 40
    // plants the hooves just under the ridge line.
    deer(c, {400, stagFoot - 40}, 30, Color(0.02f, 0.03f, 0.03f));
}

void tick(Canvas& c, Vec2 at, float size, Color colour) {
    // `at` is the top left corner of a square of side `size`. The two strokes share point b, and
    // taking the smaller distance joins them into one shape.
    Vec2 a = at + Vec2(size * 0.2f, size * 0.52f), b = at + Vec2(size * 0.42f, size * 0.74f),
         e = at + Vec2(size * 0.8f, size * 0.26f);
    c.fill([&](Vec2 p) { return std::min(sdf::segment(p, a, b), sdf::segment(p, b, e)) - size * 0.07f; }, colour);
}

bool splash(const std::string& path, const StbTextRasterizer& font, const Canvas& background) {
    Canvas c = background;
    // Centre of the ring, the cross bars and the title; moving it shifts them all together.
    const Vec2 mark(640, 215);
    // A scope ring behind the title.
    c.fill([&](Vec2 p) { return std::abs(sdf::circle(p, mark, 165)) - 2.0f; }, Color(1, 1, 1, 0.35f));
    // The bars begin outside the ring, 175 pixels from the centre at the sides and 170 above and
    // below, so the translucent shapes do not overlap and show brighter patches.
    c.fill([&](Vec2 p) {
        float d = std::min(sdf::box(p, mark + Vec2(-225, 0), {50, 1.5f}, 0), sdf::box(p, mark + Vec2(225, 0), {50, 1.5f}, 0));
        return std::min(d, std::min(sdf::box(p, mark + Vec2(0, -200), {1.5f, 30}, 0), sdf::box(p, mark + Vec2(0, 200), {1.5f, 30}, 0)));
    }, Color(1, 1, 1, 0.35f));
    // The dark copy goes first, 4 pixels right and down, and serves as the title's shadow.
    c.textCentered(font, "WILDSCOPE", 120, mark.x + 4, mark.y + 48, Color(0, 0, 0, 0.55f));
    c.textCentered(font, "WILDSCOPE", 120, mark.x, mark.y + 44, Color(1.0f, 0.97f, 0.90f));
    c.textCentered(font, "Sniper hunting in the wild", 38, mark.x + 2, mark.y + 112, Color(0, 0, 0, 0.5f));
    c.textCentered(font, "Sniper hunting in the wild", 38, mark.x, mark.y + 110, Color(1.0f, 0.86f, 0.60f));
    return c.saveJpeg(path, 92);
}

bool consent(const std::string& path, const StbTextRasterizer& font, const Canvas& background, bool ticked) {
    Canvas c = background;
    // Dims the landscape by 55% so the card stands out.
    c.forEach([](int, int, Color& px) { px = mix(px, Color(0, 0, 0), 0.55f); });

    const Vec2 centre(640, 360);
    // One distance function serves three fills: grown by 6 pixels for the shadow, as it is for the
    // card, and as a 3 pixel line centred 5 pixels inside the edge for the border.
    auto card = [&](Vec2 p) { return sdf::box(p, centre, {470, 300}, 26); };
    c.fill([&](Vec2 p) { return card(p) - 6.0f; }, Color(0, 0, 0, 0.35f));
    c.fill(card, Color(0.97f, 0.96f, 0.92f));
    c.fill([&](Vec2 p) { return std::abs(card(p) + 5.0f) - 1.5f; }, Color(0.80f, 0.62f, 0.30f));

    const Color ink(0.13f, 0.13f, 0.14f);
    c.textCentered(font, "Your privacy matters", 46, centre.x, 132, ink);
    // The card runs from x = 170 to 1110, so this column leaves a margin of 45 pixels on both
    // sides.
    const float left = 215, width = 850, body = 25;
    const char* paragraphs[] = {
        "Wildscope is free to play because it shows ads. With your consent, our advertising partners may "
        "use your device's advertising identifier to choose ads that suit your interests and to measure "
        "how well they work. Without it you will still see ads, but they will be less relevant to you.",
        "You can change your choice at any time in the settings. Our privacy policy explains what is "
        "collected, why, and how long it is kept.",
    };
    // Baseline of the next line, carried on from one paragraph to the next. The controls below
    // have fixed places, so the text has to end above the tick box at y = 420.
    float y = 192;
    for (const char* para : paragraphs) {
        for (const std::string& line : Canvas::wrap(font, para, body, width)) {
            c.text(font, line, body, left, y, ink);
            y += font.lineHeight(body) * 1.12f;
        }
        y += 14;
    }

    // The tick box and its label; a scene button sits over each of these places.
    const Vec2 box(215, 420);
    // `box` is the corner of the tick box, while sdf::box wants a centre, hence the added half
    // size in the shape.
    const float boxSize = 44;
    auto boxShape = [&](Vec2 p) { return sdf::box(p, box + Vec2(boxSize, boxSize) * 0.5f, {boxSize * 0.5f, boxSize * 0.5f}, 7); };
    if (ticked) {
        c.fill(boxShape, Color(0.20f, 0.55f, 0.24f));
        tick(c, box, boxSize, Color::white());
    } else {
        // The outline covers distances from -3 to 0, so it lies inside the shape and both states
        // have the same outer size.
        c.fill(boxShape, Color::white());
        c.fill([&](Vec2 p) { return std::abs(boxShape(p) + 1.5f) - 1.5f; }, Color(0.35f, 0.35f, 0.38f));
    }
    c.text(font, "Yes, show me ads that suit my interests", 28, box.x + boxSize + 22, box.y + 33, ink);

    const Vec2 ok(640, 572);
    auto button = [&](Vec2 p) { return sdf::box(p, ok, {150, 38}, 19); };
    // The gradient runs over the button's full height, from y = 534 to 610; 76 is twice the half
    // height of 38.
    c.fill(button, [&](Vec2 p, float) { return mix(Color(0.96f, 0.73f, 0.29f), Color(0.78f, 0.45f, 0.11f), (p.y - (ok.y - 38)) / 76.0f); });
    c.fill([&](Vec2 p) { return std::abs(button(p) + 1.0f) - 1.0f; }, Color(0.35f, 0.20f, 0.05f));
    c.textCentered(font, "OK", 34, ok.x, ok.y + 12, Color::white());

    const Color link(0.10f, 0.35f, 0.75f);
    // Measured at the size the text is drawn in, so the underline is exactly as wide as the words.
    // Change both sizes together.
    const float half = font.measure("Privacy policy", 22) * 0.5f;
    c.text(font, "Privacy policy", 22, 940, 640, link);
    c.fill([&](Vec2 p) { return sdf::box(p, {940 + half, 645}, {half, 0.8f}, 0); }, link);
    return c.saveJpeg(path, 92);
}

}  // namespace

// Returns before drawing anything if the font cannot be loaded. After that, each call stands to
// the left of `&& ok`, so a failed picture does not keep the later ones from being written, yet
// the result is still false.
bool generatePictures(const std::string& dir, const std::string& gameId, const std::string& fontPath) {
    StbTextRasterizer font;
    if (!font.loadFile(fontPath)) return false;
    Canvas background(kW, kH);
    landscape(background);
    bool ok = splash(dir + "/" + gameId + "UserSplash.jpg", font, background);
    ok = consent(dir + "/" + gameId + "ConsentS1.jpg", font, background, false) && ok;
    ok = consent(dir + "/" + gameId + "ConsentS2.jpg", font, background, true) && ok;
    return ok;
}

}  // namespace ws::contentgen
