/*
 * Draws the game's interface images, radar marks and tiling ground and tree textures, and saves
 * them as PNG files. Most shapes are distance functions in pixels, negative inside and positive
 * outside: min() joins parts, sdf::intersect() trims them, and Canvas::fill() paints the result.
 * Later fills cover earlier ones, so the order of calls within a function is the layer order. The
 * natural textures instead compute pixels from periodic noise and scatter small shapes with a
 * fixed seed. generateTextures() runs the drawing functions in turn and combines their results.
 */
#include "TextureGen.h"

#include <array>
#include <cmath>
#include <functional>

#include "Canvas.h"
#include "Noise.h"
#include "Rng.h"
#include "engine/math/MathUtil.h"

namespace ws::contentgen {
namespace {

using DistFn = std::function<float(Vec2)>;

// Takes the colour as 0xRRGGBB: 0xF4B94A gives 244, 185 and 74 over 255. Opacity is a separate
// argument and can't be packed into the number.
Color hex(uint32_t rgb, float a = 1.0f) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, a};
}
Color mix(Color a, Color b, float t) { return lerp(a, b, t); }
/// k > 0 moves toward white, k < 0 toward black; alpha kept.
Color shade(Color c, float k) {
    // The target takes the alpha of c, so blending toward it leaves opacity alone. A k of 0.25
    // goes a quarter of the way to white.
    Color t = k >= 0 ? Color(1, 1, 1, c.a) : Color(0, 0, 0, c.a);
    return mix(c, t, std::abs(k));
}

// Outward normal of a distance field by central differences.
Vec2 normalOf(const DistFn& d, Vec2 p) {
    // Samples 0.75 px to each side. The differences aren't divided by the step because only the
    // direction is kept. Each call evaluates the field four times.
    const float e = 0.75f;
    Vec2 n(d(p + Vec2(e, 0)) - d(p - Vec2(e, 0)), d(p + Vec2(0, e)) - d(p - Vec2(0, e)));
    return n.normalized();
}

// Bevel lighting: near the edge the surface tilts outward; light comes from the upper left.
float bevel(const DistFn& d, Vec2 p, float dist, float width, float strength) {
    float depth = -dist;
    // Past the bevel the surface is flat, and leaving here saves the four field evaluations of
    // normalOf(). Width must be above 0: on the soft outer edge depth is negative, so this test
    // doesn't catch a zero width before the division below.
    if (depth >= width) return 0.0f;
    Vec2 n = normalOf(d, p);
    // Points toward the light and is almost unit length; y grows downward, so negative y is up. An
    // edge facing the light gives nearly +1 and is lightened, the opposite edge nearly -1 and is
    // darkened.
    Vec2 light = Vec2(-0.45f, -0.89f);
    float lit = n.x * light.x + n.y * light.y;
    // The max() holds the falloff at 1 for edge pixels just outside the shape, where depth is
    // negative.
    float falloff = 1.0f - std::max(depth, 0.0f) / width;
    return lit * falloff * strength;
}

// A filled shape with a vertical gradient, bevel and an outline.
void beveledShape(Canvas& c, const DistFn& d, Color top, Color bottom, float y0, float y1, float bevelWidth,
                  float bevelStrength, Color outline, float outlineWidth) {
    c.fill(d, [&](Vec2 p, float dist) {
        // y0 and y1 are the rows where the top and bottom colours are reached; they must differ.
        float t = math::clamp01((p.y - y0) / (y1 - y0));
        Color base = mix(top, bottom, t);
        return shade(base, bevel(d, p, dist, bevelWidth, bevelStrength));
    });
    // The band is negative for distances from -outlineWidth to 0, so the outline lies wholly
    // inside the shape and doesn't enlarge it. With width 2 its centre runs 1 px inside the edge.
    if (outlineWidth > 0) c.fill([&](Vec2 p) { return std::abs(d(p) + outlineWidth * 0.5f) - outlineWidth * 0.5f; }, outline);
}

bool crosshair(const std::string& dir) {
    Canvas c(64, 64);
    Vec2 o(32, 32);
    // Grow widens the dot and the four arms alike. The first fill uses 1.5 for a dark halo and the
    // second uses 0 for the white mark on top, so the crosshair reads on snow as well as in shade.
    auto shape = [o](Vec2 p, float grow) {
        const Vec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        float d = sdf::circle(p, o, 1.6f + grow);
        for (Vec2 v : dirs) d = std::min(d, sdf::segment(p, o + v * 7.0f, o + v * 25.0f) - (1.1f + grow));
        return d;
    };
    c.fill([&](Vec2 p) { return shape(p, 1.5f); }, Color(0, 0, 0, 0.6f));
    c.fill([&](Vec2 p) { return shape(p, 0.0f); }, Color::white());
    return c.savePng(dir + "/crosshair.png");
}

bool scopeOverlay(const std::string& dir) {
    const int size = 1024;
    // Leaves at least 22 px of black between the lens and the image's edge.
    const float radius = 490.0f;
    const Vec2 o(size * 0.5f, size * 0.5f);
    Canvas c(size, size);
    // The tube: black outside the lens, with a darkening rim inside it.
    c.forEach([&](int x, int y, Color& px) {
        float r = (Vec2(float(x) + 0.5f, float(y) + 0.5f) - o).length();
        // The rim starts 28 px inside the lens, at 462 px from the centre. Squaring it below keeps
        // the darkening faint at first: halfway, at 476 px, alpha is about 0.22, and at 490 it is
        // 0.9.
        float rim = math::smoothStep(0.0f, 1.0f, (r - (radius - 28.0f)) / 28.0f);
        // The clamp makes a one-pixel soft edge around the radius, and the max() takes whichever
        // of edge and rim is darker.
        float a = std::max(std::clamp(r - radius + 0.5f, 0.0f, 1.0f), 0.9f * rim * rim);
        px = Color(0, 0, 0, a);
    });
    // Duplex reticle: thin wires through the centre, heavy posts toward the rim, mil dots.
    const Color ink(0.02f, 0.02f, 0.02f, 0.95f);
    auto reticle = [&](Vec2 p) {
        float d = std::min(sdf::box(p, o, {radius, 0.9f}, 0), sdf::box(p, o, {0.9f, radius}, 0));
        const float postIn = radius * 0.48f;
        // The posts start at 235.2 px and the extra 20 makes each 40 px longer than the lens
        // needs, so the outer ends reach 530 px and vanish in the black tube and past the image's
        // edge.
        const float half = (radius - postIn) * 0.5f + 20.0f;
        const float mid = postIn + half;
        d = std::min(d, sdf::box(p, o + Vec2(mid, 0), {half, 5.0f}, 0));
        d = std::min(d, sdf::box(p, o + Vec2(-mid, 0), {half, 5.0f}, 0));
        d = std::min(d, sdf::box(p, o + Vec2(0, mid), {5.0f, half}, 0));
        d = std::min(d, sdf::box(p, o + Vec2(0, -mid), {5.0f, half}, 0));
        for (int k = 1; k <= 8; ++k) {
            // Nine equal steps of about 26 px lead to the post, and eight are drawn, so the last
            // dot stays one step clear of it.
            float s = float(k) * postIn / 9.0f;
            for (Vec2 v : {Vec2(s, 0), Vec2(-s, 0), Vec2(0, s), Vec2(0, -s)}) d = std::min(d, sdf::circle(p, o + v, 3.2f));
        }
        return d;
    };
    // Painted after the lens so that the wires and posts lie over the darkened rim.
    c.fill(reticle, ink);
    // A faint red centre dot helps on dark ground.
    c.fill([&](Vec2 p) { return sdf::circle(p, o, 2.5f); }, Color(0.9f, 0.1f, 0.05f, 0.9f));
    return c.savePng(dir + "/scope_overlay.png");
}

// The touch controls: a stick pad and its knob, the aim field, the fire and zoom buttons.
bool touchControls(const std::string& dir) {
    const int n = 256;
    const Vec2 o(n * 0.5f, n * 0.5f);
    bool ok = true;
    Canvas pad(n, n);
    pad.fill([&](Vec2 p) { return sdf::circle(p, o, 120.0f); }, Color(0, 0, 0, 0.28f));
    // Taking the absolute value of a circle's distance and subtracting 3 gives a ring 6 px wide;
    // here it covers radii 113 to 119 and stays inside the disc.
    pad.fill([&](Vec2 p) { return std::abs(sdf::circle(p, o, 116.0f)) - 3.0f; }, Color(1, 1, 1, 0.55f));
    // The save stands left of the && so that it runs even when an earlier one failed.
    ok = pad.savePng(dir + "/touch_pad.png") && ok;
    Canvas knob(n, n);
    knob.fill([&](Vec2 p) { return sdf::circle(p, o, 110.0f); }, Color(1, 1, 1, 0.5f));
    knob.fill([&](Vec2 p) { return std::abs(sdf::circle(p, o, 104.0f)) - 4.0f; }, Color(1, 1, 1, 0.85f));
    ok = knob.savePng(dir + "/touch_knob.png") && ok;
    Canvas aim(n, n);
    aim.fill([&](Vec2 p) { return sdf::box(p, o, {124, 124}, 28); }, Color(1, 1, 1, 0.06f));
    aim.fill([&](Vec2 p) { return std::abs(sdf::box(p, o, {122, 122}, 28)) - 1.5f; }, Color(1, 1, 1, 0.3f));
    ok = aim.savePng(dir + "/touch_aim.png") && ok;
    // Fire: a red disc with a crosshair; zoom: a dark disc with a lens ring and a plus.
    Canvas fire(n, n);
    fire.fill([&](Vec2 p) { return sdf::circle(p, o, 120.0f); }, Color(0.75f, 0.12f, 0.08f, 0.7f));
    // The bars reach 84 px and pass through the ring, which ends at 58, so this reads as a
    // crosshair. On the zoom button the plus stops at 36, well inside a ring that starts at 62, so
    // it reads as a lens.
    fire.fill([&](Vec2 p) {
        float d = std::abs(sdf::circle(p, o, 52.0f)) - 6.0f;
        d = std::min(d, sdf::box(p, o, {84, 5}, 0));
        return std::min(d, sdf::box(p, o, {5, 84}, 0));
    }, Color(1, 1, 1, 0.92f));
    ok = fire.savePng(dir + "/touch_fire.png") && ok;
    Canvas zoom(n, n);
    zoom.fill([&](Vec2 p) { return sdf::circle(p, o, 120.0f); }, Color(0.08f, 0.1f, 0.12f, 0.65f));
    zoom.fill([&](Vec2 p) {
        float d = std::abs(sdf::circle(p, o, 70.0f)) - 8.0f;
        d = std::min(d, sdf::box(p, o, {36, 7}, 0));
        return std::min(d, sdf::box(p, o, {7, 36}, 0));
    }, Color(1, 1, 1, 0.9f));
    ok = zoom.savePng(dir + "/touch_zoom.png") && ok;
    return ok;
}

bool buttons(const std::string& dir) {
    const int w = 256, h = 96;
    // Leaves 4 px clear on each side, so the soft edge isn't cut off by the image border.
    DistFn shape = [](Vec2 p) { return sdf::box(p, {128, 48}, {124, 44}, 26); };
    struct Style {
        const char* file;
        Color top, bottom;
        float bevelStrength;  // negative: sunken
        float alpha;
        bool gloss;
    };
    const Style styles[] = {
        {"button_normal.png", hex(0xF4B94A), hex(0xC8741C), 0.45f, 1.0f, true},
        {"button_pressed.png", hex(0xB0681A), hex(0xDC9A36), -0.35f, 1.0f, false},
        {"button_disabled.png", hex(0x9C9C9C), hex(0x747474), 0.25f, 0.8f, false},
    };
    bool ok = true;
    for (const Style& s : styles) {
        Canvas c(w, h);
        Color top = s.top, bottom = s.bottom;
        // Both ends of the gradient need the alpha, since the colour in between is blended from
        // them. The outline scales its own alpha by the same value.
        top.a = bottom.a = s.alpha;
        beveledShape(c, shape, top, bottom, 4, 92, 8.0f, s.bevelStrength, Color(0.16f, 0.09f, 0.03f, 0.9f * s.alpha),
                     2.0f);
        if (s.gloss) {
            // Adding 7 to the distance shrinks the button by 7 px, and the intersection keeps what
            // lies above y = 44. The white then fades from nearly 0.22 at the top to 0 at that
            // line, so the lower end of the gloss shows no edge.
            c.fill([&](Vec2 p) { return sdf::intersect(shape(p) + 7.0f, p.y - 44.0f); },
                   [](Vec2 p, float) { return Color(1, 1, 1, 0.22f * (1.0f - (p.y - 10.0f) / 34.0f)); });
        }
        ok = c.savePng(dir + "/" + s.file) && ok;
    }
    return ok;
}

bool panel(const std::string& dir) {
    Canvas c(256, 256);
    DistFn shape = [](Vec2 p) { return sdf::box(p, {128, 128}, {124, 124}, 30); };
    c.fill(shape, [](Vec2 p, float) { return mix(Color(0.12f, 0.13f, 0.15f, 0.84f), Color(0.05f, 0.06f, 0.07f, 0.84f), p.y / 256.0f); });
    // Gold band from 3 to 6 px inside the edge. The black one after it covers the outer 1.5 px,
    // and the panel's own colour shows in the gap between them.
    c.fill([&](Vec2 p) { return std::abs(shape(p) + 4.5f) - 1.5f; }, Color(0.82f, 0.67f, 0.36f, 0.95f));
    c.fill([&](Vec2 p) { return std::abs(shape(p) + 0.75f) - 0.75f; }, Color(0, 0, 0, 0.9f));
    return c.savePng(dir + "/panel.png");
}

bool coin(const std::string& dir) {
    Canvas c(128, 128);
    const Vec2 o(64, 64);
    DistFn disc = [o](Vec2 p) { return sdf::circle(p, o, 58); };
    c.fill(disc, [&](Vec2 p, float d) {
        float t = math::clamp01(((p - o).length()) / 58.0f);
        // Squaring t keeps the middle bright: halfway out, the colour has moved a quarter of the
        // way to the dark gold.
        Color base = mix(hex(0xFFE27A), hex(0xD9981A), t * t);
        return shade(base, bevel(disc, p, d, 9.0f, 0.55f));
    });
    c.fill([&](Vec2 p) { return std::abs(sdf::circle(p, o, 45)) - 1.5f; }, hex(0xB57A0E, 0.9f));
    auto star = starPoints(o, 30, 13, 5);
    // Works on a copy, so the original star stays unshifted for the last fill.
    auto starAt = [&](Vec2 shift) {
        std::vector<Vec2> pts = star;
        for (Vec2& v : pts) v += shift;
        return pts;
    };
    // The two copies make the star look raised: light peeks out at the upper left and dark at the
    // lower right. They must be painted before the real star, which covers their middle.
    auto dark = starAt({1.5f, 1.5f}), light = starAt({-1.0f, -1.0f});
    c.fill([&](Vec2 p) { return sdf::polygon(p, light); }, hex(0xFFF2B0, 0.9f));
    c.fill([&](Vec2 p) { return sdf::polygon(p, dark); }, hex(0xA8700C));
    c.fill([&](Vec2 p) { return sdf::polygon(p, star); }, hex(0xE0A628));
    c.fill([&](Vec2 p) { return std::abs(disc(p) + 1.0f) - 1.0f; }, hex(0x6E4A05));
    return c.savePng(dir + "/icon_coin.png");
}

bool lock(const std::string& dir) {
    Canvas c(128, 128);
    DistFn shackle = [](Vec2 p) {
        float ring = std::abs(sdf::circle(p, {64, 50}, 24)) - 5.0f;
        // Keeps the part of the ring above y = 50. The legs are centred at x = 40 and 88, the
        // ring's own radius of 24 either side of 64, and are as thick as the ring, so they
        // continue it without a step.
        ring = sdf::intersect(ring, p.y - 50.0f);
        float legs = std::min(sdf::box(p, {40, 60}, {5, 10}, 0), sdf::box(p, {88, 60}, {5, 10}, 0));
        return std::min(ring, legs);
    };
    beveledShape(c, shackle, hex(0xE1E5EA), hex(0x868D98), 20, 70, 4.0f, 0.5f, hex(0x2A2D33), 2.0f);
    // Painted after the shackle: its top edge at y = 54 hides the legs, which run on down to 70.
    DistFn body = [](Vec2 p) { return sdf::box(p, {64, 86}, {42, 32}, 9); };
    beveledShape(c, body, hex(0xF2CB5E), hex(0xB6821C), 54, 118, 6.0f, 0.5f, hex(0x5A3C06), 2.5f);
    c.fill([](Vec2 p) { return std::min(sdf::circle(p, {64, 80}, 8), sdf::box(p, {64, 92}, {3.5f, 10}, 1.5f)); },
           hex(0x3A2708));
    return c.savePng(dir + "/icon_lock.png");
}

bool star(const std::string& dir) {
    Canvas c(128, 128);
    auto pts = starPoints({64, 68}, 60, 26, 5);
    DistFn shape = [pts](Vec2 p) { return sdf::polygon(p, pts); };
    beveledShape(c, shape, hex(0xFFEB6B), hex(0xF5A821), 8, 120, 10.0f, 0.5f, hex(0xA35A05), 3.0f);
    return c.savePng(dir + "/icon_star.png");
}

bool gun(const std::string& dir) {
    Canvas c(256, 128);
    const std::vector<Vec2> stock = {{10, 72}, {70, 60}, {96, 58}, {96, 76}, {74, 80}, {34, 98}, {10, 100}};
    const std::vector<Vec2> grip = {{104, 72}, {120, 72}, {114, 96}, {100, 96}};
    const std::vector<Vec2> bell = {{172, 38}, {194, 33}, {194, 57}, {172, 52}};
    // The rifle is one field joined from all its parts, so the bevel and halo follow the common
    // silhouette. Painting the parts one by one would leave edges where they meet.
    DistFn shape = [&](Vec2 p) {
        float d = sdf::polygon(p, stock);
        d = std::min(d, sdf::box(p, {130, 66}, {36, 9}, 2));            // receiver
        d = std::min(d, sdf::polygon(p, grip));
        // A ring cut to its lower half: 76 - y is negative below that line.
        d = std::min(d, sdf::intersect(std::abs(sdf::circle(p, {126, 76}, 10)) - 1.8f, 76.0f - p.y));  // guard
        d = std::min(d, sdf::box(p, {182, 65}, {18, 6}, 2));             // fore-end
        d = std::min(d, sdf::box(p, {222, 63}, {26, 2.6f}, 1));          // barrel
        d = std::min(d, sdf::segment(p, {112, 45}, {178, 45}) - 6.0f);   // scope tube
        d = std::min(d, sdf::polygon(p, bell));
        d = std::min(d, sdf::box(p, {106, 45}, {5, 8}, 2));              // eyepiece
        d = std::min(d, sdf::box(p, {128, 53}, {4, 4}, 0));              // mounts
        d = std::min(d, sdf::box(p, {162, 53}, {4, 4}, 0));
        d = std::min(d, sdf::segment(p, {140, 60}, {150, 74}) - 2.4f);   // bolt handle
        d = std::min(d, sdf::circle(p, {151, 76}, 4.5f));
        return d;
    };
    // Subtracting 2.5 grows the silhouette by that many pixels, for a dark halo behind the light
    // body.
    c.fill([&](Vec2 p) { return shape(p) - 2.5f; }, Color(0.05f, 0.05f, 0.06f, 0.85f));
    // A width of 0 skips the outline, so the transparent colour passed with it isn't used.
    beveledShape(c, shape, hex(0xEDEDED), hex(0xBDBDBD), 30, 100, 3.0f, 0.35f, Color(0, 0, 0, 0), 0);
    return c.savePng(dir + "/icon_gun.png");
}

bool wheel(const std::string& dir) {
    const int size = 512;
    const Vec2 o(256, 256);
    const float rim = 244, inner = 222;
    const int segments = 8;
    // Holds one colour for each segment; a higher segment count without more colours would index
    // past the end.
    const std::array<uint32_t, 8> colours = {0xE53935, 0xFDD835, 0x1E88E5, 0x43A047,
                                             0x8E24AA, 0xFB8C00, 0x00ACC1, 0xEC407A};
    Canvas c(size, size);
    // One pixel larger than the ring's inner edge, so no gap shows where the two soft edges meet.
    c.fill([&](Vec2 p) { return sdf::circle(p, o, inner + 1); }, [&](Vec2 p, float) {
        Vec2 v = p - o;
        // The swapped arguments put zero at the top: a point to the right gives 90 and one to the
        // left gives -90, which the next line turns into 270.
        float a = std::atan2(v.x, -v.y) * math::kRad2Deg;  // 0 at the top, clockwise
        if (a < 0) a += 360.0f;
        // Each segment covers 45 degrees, so 100 falls in segment 2. The remainder catches a tiny
        // negative angle that rounds to exactly 360 when wrapped and would otherwise give index 8.
        int k = int(a / (360.0f / segments)) % segments;
        float t = math::clamp01(v.length() / inner);
        // Runs from 25% lighter at the centre to 12% darker at the rim, crossing the plain colour
        // about two thirds of the way out.
        return shade(hex(colours[size_t(k)]), 0.25f * (1.0f - t) - 0.12f * t);
    });
    c.fill([&](Vec2 p) {
        float d = 1e9f;
        for (int k = 0; k < segments; ++k) {
            float a = float(k) * 360.0f / segments * math::kDeg2Rad;
            // The spokes use the same angle convention as the colours, so each one covers the
            // boundary between two segments.
            d = std::min(d, sdf::segment(p, o, o + Vec2(std::sin(a), -std::cos(a)) * inner) - 2.0f);
        }
        return d;
    }, Color(1, 1, 1, 0.95f));
    // Centred on radius 233 with a half width of 11, which spans exactly inner to rim.
    DistFn ring = [&](Vec2 p) { return std::abs(sdf::circle(p, o, (rim + inner) * 0.5f)) - (rim - inner) * 0.5f; };
    beveledShape(c, ring, hex(0xFFE082), hex(0xC88A12), 12, 500, 6.0f, 0.5f, hex(0x5C3D02), 2.0f);
    for (int k = 0; k < segments; ++k) {
        float a = float(k) * 360.0f / segments * math::kDeg2Rad;
        // On the middle of the ring at the end of each spoke, so a peg marks every boundary.
        Vec2 at = o + Vec2(std::sin(a), -std::cos(a)) * ((rim + inner) * 0.5f);
        DistFn peg = [at](Vec2 p) { return sdf::circle(p, at, 6.5f); };
        beveledShape(c, peg, hex(0xFFFFFF), hex(0xC7C7C7), at.y - 6, at.y + 6, 3.0f, 0.5f, hex(0x333333), 1.2f);
    }
    // Comes after the spokes to cover the spot where they all meet.
    DistFn hub = [&](Vec2 p) { return sdf::circle(p, o, 34); };
    beveledShape(c, hub, hex(0xFFE082), hex(0xB57A0E), 222, 290, 8.0f, 0.55f, hex(0x5C3D02), 2.0f);
    c.fill([&](Vec2 p) { return sdf::circle(p, o, 12); }, hex(0x4E3404));
    bool ok = c.savePng(dir + "/radial_wheel.png");

    Canvas pointer(64, 96);
    const std::vector<Vec2> tri = {{10, 30}, {54, 30}, {32, 90}};
    // A triangle with its tip at the bottom, joined to a disc at its broad end. Subtracting 2
    // grows the triangle slightly and rounds its corners.
    DistFn arrow = [&](Vec2 p) { return std::min(sdf::polygon(p, tri) - 2.0f, sdf::circle(p, {32, 28}, 22)); };
    beveledShape(pointer, arrow, hex(0xFF5A4E), hex(0xB71C1C), 4, 92, 6.0f, 0.5f, Color::white(), 3.0f);
    pointer.fill([](Vec2 p) { return sdf::circle(p, {32, 28}, 7); }, hex(0xFFFFFF));
    return pointer.savePng(dir + "/wheel_pointer.png") && ok;
}

bool groundSnow(const std::string& dir) {
    const int n = 256;
    Canvas c(n, n);
    Noise noise(101);
    c.forEach([&](int x, int y, Color& px) {
        // The coordinates span 0 to 4 and the noise is given a period of 4, so opposite edges
        // match and the texture tiles. The finer noise scales both to 16; change the scale and the
        // period together.
        float u = float(x) / n * 4.0f, v = float(y) / n * 4.0f;
        float drift = noise.fbm(u, v, 4, 5, 0.55f);
        float fine = noise.fbm(u * 4.0f, v * 4.0f, 16, 2);
        // Stretches the contrast: drift of 0.3 and below gives the bluish tone, about 0.75 and
        // above the near white.
        float t = math::smoothStep(0.0f, 1.0f, math::clamp01((drift - 0.3f) * 2.2f));
        Color base = mix(Color(0.86f, 0.90f, 0.96f), Color(0.97f, 0.98f, 1.0f), t);
        px = shade(base, (fine - 0.5f) * 0.08f);
    });
    // Single bright pixels as glints. They need no care at the borders, as one pixel can't cross
    // an edge.
    Rng rng(7);
    for (int i = 0; i < 420; ++i) {
        int x = int(rng.below(n)), y = int(rng.below(n));
        c.blend(x, y, Color(1, 1, 1), rng.range(0.5f, 1.0f));
    }
    return c.savePng(dir + "/ground_snow.png");
}

bool groundGrass(const std::string& dir) {
    const int n = 256;
    Canvas c(n, n);
    Noise noise(202);
    c.forEach([&](int x, int y, Color& px) {
        float u = float(x) / n * 4.0f, v = float(y) / n * 4.0f;
        float patch = noise.fbm(u, v, 4, 5, 0.5f);
        float fine = noise.fbm(u * 8.0f, v * 8.0f, 32, 2);
        Color base = mix(Color(0.17f, 0.29f, 0.09f), Color(0.40f, 0.50f, 0.18f), math::clamp01((patch - 0.25f) * 2.0f));
        px = shade(base, (fine - 0.5f) * 0.2f);
    });
    Rng rng(8);
    for (int i = 0; i < 160; ++i) {  // bits of soil between the blades
        Vec2 at(rng.range(0, n), rng.range(0, n));
        float r = rng.range(0.8f, 2.2f);
        // The box limits the work to a few pixels around the spot, with a margin for the soft
        // edge.
        int x0 = int(at.x - r - 2), y0 = int(at.y - r - 2);
        c.fillBox(x0, y0, x0 + int(2 * r) + 5, y0 + int(2 * r) + 5, true, [&](Vec2 p) { return sdf::circle(p, at, r); },
                  [](Vec2, float) { return Color(0.30f, 0.22f, 0.12f, 0.7f); });
    }
    // Blades go over the soil spots. Filling boxes matters here: testing all 65536 pixels for each
    // of 2600 blades would take about 170 million distance evaluations.
    for (int i = 0; i < 2600; ++i) {
        Vec2 root(rng.range(0, n), rng.range(0, n));
        float angle = rng.range(-35.0f, 35.0f) * math::kDeg2Rad;
        float len = rng.range(4.0f, 11.0f);
        // Leans up to 35 degrees from straight up; the cosine is negated because y grows downward.
        Vec2 tip = root + Vec2(std::sin(angle), -std::cos(angle)) * len;
        Color col = mix(Color(0.13f, 0.26f, 0.06f), Color(0.55f, 0.66f, 0.25f), rng.uniform());
        col.a = 0.9f;
        // The blade can lean either way, so the corners come from the smaller and larger of root
        // and tip, with a margin for its width.
        int x0 = int(std::min(root.x, tip.x)) - 2, y0 = int(std::min(root.y, tip.y)) - 2;
        int x1 = int(std::max(root.x, tip.x)) + 3, y1 = int(std::max(root.y, tip.y)) + 3;
        c.fillBox(x0, y0, x1, y1, true, [&](Vec2 p) { return sdf::segment(p, root, tip) - 0.6f; },
                  [&](Vec2 p, float) { return shade(col, 0.25f * (root - p).length() / len); });
    }
    return c.savePng(dir + "/ground_grass.png");
}

bool bark(const std::string& dir) {
    const int n = 256;
    Canvas c(n, n);
    Noise noise(303);
    // Fibres run along v: many cells across, few along.
    auto stretched = [&](float u, float v, bool ridged) {
        float sum = 0, amp = 1, norm = 0;
        for (int o = 0; o < 4; ++o) {
            // Cells double with each octave, from 12 by 2 up to 96 by 16. Six times more across
            // than along is what draws the noise out into fibres, and whole counts passed as the
            // period keep it tiling.
            int px = 12 << o, py = 2 << o;
            // Shifts each octave by whole cells so that their grids don't share the same corner
            // values, without disturbing the period.
            float s = noise.value(u * float(px) + 5.0f * float(o), v * float(py), px, py);
            // The ridged form peaks at 1 where the noise crosses 0.5, which turns soft blobs into
            // thin lines used for the cracks.
            sum += amp * (ridged ? 1.0f - std::abs(2.0f * s - 1.0f) : s);
            norm += amp;
            amp *= 0.5f;
        }
        // Dividing by the summed weights, 1.875 for four octaves, brings the result back to the
        // range of a single one.
        return sum / norm;
    };
    c.forEach([&](int x, int y, Color& px) {
        float u = float(x) / n, v = float(y) / n;
        // Centred near zero and scaled small, this bends the fibres sideways. It is periodic as
        // well, so the bent pattern still tiles.
        float warp = noise.fbm(u * 4.0f, v * 4.0f, 4, 3) - 0.5f;
        float fibre = stretched(u + warp * 0.04f, v, false);
        float crack = stretched(u + warp * 0.06f + 0.3f, v + 0.5f, true);
        Color base = mix(Color(0.24f, 0.16f, 0.10f), Color(0.47f, 0.35f, 0.23f), fibre);
        // Picks out just the crests of the ridges: below 0.72 there is no groove, and from 0.97 it
        // is fully dark.
        float groove = math::smoothStep(0.0f, 1.0f, math::clamp01((crack - 0.72f) * 4.0f));
        px = mix(base, Color(0.08f, 0.05f, 0.03f), groove * 0.85f);
    });
    return c.savePng(dir + "/bark.png");
}

bool leaves(const std::string& dir) {
    const int n = 256;
    // The dark base shows between the leaves and reads as shadow.
    Canvas c(n, n, Color(0.09f, 0.19f, 0.06f));
    Rng rng(9);
    for (int i = 0; i < 420; ++i) {
        Vec2 at(rng.range(0, n), rng.range(0, n));
        float angle = rng.range(0.0f, 360.0f) * math::kDeg2Rad;
        float len = rng.range(9.0f, 15.0f), wid = len * rng.range(0.35f, 0.5f);
        // The leaf's own axes, along and across. They are unit length and at right angles, so dot
        // products with them turn a pixel offset into leaf coordinates.
        Vec2 ax(std::cos(angle), std::sin(angle)), ay(-ax.y, ax.x);
        Color col = mix(Color(0.14f, 0.34f, 0.09f), Color(0.46f, 0.64f, 0.20f), rng.uniform());
        // Scaling by length and width makes the edge a unit circle; the final multiplication by
        // wid returns to roughly pixels, so the soft edge keeps a sensible width. It is an
        // approximate distance, exact only in special directions.
        auto leaf = [=](Vec2 p) {
            Vec2 d = p - at;
            float lx = (d.x * ax.x + d.y * ax.y) / len, ly = (d.x * ay.x + d.y * ay.y) / wid;
            // An ellipse pinched toward the tip so the leaf reads as a leaf.
            float pinch = 1.0f - 0.35f * math::clamp01(lx);
            return (Vec2(lx, ly / std::max(pinch, 0.2f)).length() - 1.0f) * wid;
        };
        int r = int(len) + 3;
        c.fillBox(int(at.x) - r, int(at.y) - r, int(at.x) + r, int(at.y) + r, true, leaf, [&](Vec2 p, float) {
            Vec2 d = p - at;
            float along = (d.x * ax.x + d.y * ax.y) / len;
            float across = std::abs(d.x * ay.x + d.y * ay.y);
            // Darkest at the stem end, 25% where along is -1, and the plain colour at the tip,
            // where it is 1.
            Color k = shade(col, -0.25f * (0.5f - 0.5f * along));
            if (across < 0.7f && std::abs(along) < 0.9f) k = shade(k, 0.25f);  // the vein
            return k;
        });
    }
    return c.savePng(dir + "/leaves.png");
}

}  // namespace

// Radar icons: a dot for each animal (hunted ones red) and the player's arrow, pointing up.
bool radarDot(const std::string& dir, const char* file, Color fill) {
    // The radius 11 disc over the radius 14 one leaves a 3 px white ring, which separates the dot
    // from any background.
    Canvas c(32, 32);
    c.fill([](Vec2 p) { return sdf::circle(p, {16, 16}, 14); }, hex(0xFFFFFF));
    c.fill([](Vec2 p) { return sdf::circle(p, {16, 16}, 11); }, fill);
    return c.savePng(dir + "/" + file);
}

bool radarArrow(const std::string& dir) {
    Canvas c(32, 32);
    // The third point is pulled up to y = 22 while the corners lie at 29, which notches the tail
    // and makes the direction clear.
    const std::vector<Vec2> pts{{16, 2}, {29, 29}, {16, 22}, {3, 29}};
    c.fill([&](Vec2 p) { return sdf::polygon(p, pts); }, hex(0x6FE3FF));
    return c.savePng(dir + "/radar_arrow.png");
}

// Four short diagonal ticks round an empty centre: the flash at the crosshair when a shot lands.
bool hitMarker(const std::string& dir) {
    Canvas c(64, 64);
    Vec2 o(32, 32);
    auto shape = [o](Vec2 p, float grow) {
        // These diagonals aren't unit length: the factors 8 and 20 put the ticks from about 11 to
        // 28 px from the centre.
        const Vec2 dirs[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        float d = 1e9f;
        for (Vec2 v : dirs) d = std::min(d, sdf::segment(p, o + v * 8.0f, o + v * 20.0f) - (2.0f + grow));
        return d;
    };
    c.fill([&](Vec2 p) { return shape(p, 1.5f); }, Color(0, 0, 0, 0.7f));
    c.fill([&](Vec2 p) { return shape(p, 0.0f); }, Color::white());
    return c.savePng(dir + "/hit_marker.png");
}

// Four corner brackets: the lock shows as a shape, not only as the crosshair's colour.
bool lockBrackets(const std::string& dir) {
    Canvas c(96, 96);
    auto shape = [](Vec2 p, float grow) {
        float d = 1e9f;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                // The signs choose the corner and also turn both arms inward: for -1, -1 the
                // corner is (8, 8) and the arms end at (26, 8) and (8, 26).
                const Vec2 corner(48 + sx * 40, 48 + sy * 40);
                d = std::min(d, sdf::segment(p, corner, corner - Vec2(sx * 18, 0)) - (2.5f + grow));
                d = std::min(d, sdf::segment(p, corner, corner - Vec2(0, sy * 18)) - (2.5f + grow));
            }
        return d;
    };
    c.fill([&](Vec2 p) { return shape(p, 1.5f); }, Color(0, 0, 0, 0.7f));
    c.fill([&](Vec2 p) { return shape(p, 0.0f); }, Color::white());
    return c.savePng(dir + "/lock_brackets.png");
}

// White, clear at the top and opaque at the foot: a veil that darkens toward the screen's edge
// without a line where it starts.
bool fade(const std::string& dir) {
    constexpr int kHeight = 64;
    // Each row has one value, so four columns are enough for an image that is stretched sideways.
    Canvas c(4, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // Dividing by the height minus one lets the last row reach exactly 1.
        const float t = float(y) / float(kHeight - 1);
        // The curve has no slope at either end, so the veil begins and ends without a visible
        // band; the middle rows are close to half opaque.
        for (int x = 0; x < 4; ++x) c.set(x, y, Color(1, 1, 1, t * t * (3 - 2 * t)));
    }
    return c.savePng(dir + "/fade.png");
}

// Returns false if any image failed. Each call stands before && ok, so a failure doesn't skip the
// images after it; the other way round, the first one would.
bool generateTextures(const std::string& dir) {
    bool ok = true;
    ok = crosshair(dir) && ok;
    ok = scopeOverlay(dir) && ok;
    ok = touchControls(dir) && ok;
    ok = buttons(dir) && ok;
    ok = panel(dir) && ok;
    ok = coin(dir) && ok;
    ok = lock(dir) && ok;
    ok = star(dir) && ok;
    ok = gun(dir) && ok;
    ok = wheel(dir) && ok;
    ok = groundSnow(dir) && ok;
    ok = groundGrass(dir) && ok;
    ok = bark(dir) && ok;
    ok = leaves(dir) && ok;
    ok = radarDot(dir, "radar_target.png", hex(0xE8322A)) && ok;
    ok = radarDot(dir, "radar_animal.png", hex(0xC9B48A)) && ok;
    ok = radarArrow(dir) && ok;
    ok = hitMarker(dir) && ok;
    ok = lockBrackets(dir) && ok;
    ok = fade(dir) && ok;
    return ok;
}

}  // namespace ws::contentgen
