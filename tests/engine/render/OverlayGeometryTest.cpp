/*
 * Checks the triangles built for overlay quads by their total area and by sample points, so the
 * way a shape is split into triangles does not matter. Area alone would miss a fill growing from
 * the wrong side, and points alone would miss a wrong share, so the fill cases use both. The clip
 * tests also compare texture coordinates with positions, since a cut must not stretch the image.
 */
#include <gtest/gtest.h>

#include "engine/render/OverlayGeometry.h"

namespace ws {
namespace {

// The sign of three cross products tells on which side of each edge the point lies, and mixed
// signs mean outside. Either winding works, and a point on an edge counts as covered.
bool covers(const std::vector<OverlayVertex>& tris, Vec2 p) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 a = tris[i].pos, b = tris[i + 1].pos, c = tris[i + 2].pos;
        auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(OverlayGeometry, FillAmountsCoverTheRightShare) {
    struct Case {
        OverlayFillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 inside, outside;
    };
    // ScreenRect 0,0 - 100,50 (centre 50,25).
    const Case cases[] = {
        {OverlayFillMethod::Horizontal, 0, true, 0.3f, {10, 25}, {40, 25}},
        {OverlayFillMethod::Horizontal, 1, true, 0.3f, {90, 25}, {60, 25}},
        {OverlayFillMethod::Vertical, 0, true, 0.5f, {50, 40}, {50, 10}},
        {OverlayFillMethod::Vertical, 1, true, 0.5f, {50, 10}, {50, 40}},
        // Radial from the bottom, clockwise on screen: first the lower-left quarter.
        {OverlayFillMethod::Radial360, 0, true, 0.25f, {20, 45}, {80, 45}},
        {OverlayFillMethod::Radial360, 0, false, 0.25f, {80, 45}, {20, 45}},
        {OverlayFillMethod::Radial360, 2, true, 0.5f, {80, 25}, {20, 25}},
        {OverlayFillMethod::Radial360, 0, true, 0.75f, {50, 5}, {80, 45}},
    };
    for (const Case& c : cases) {
        OverlayQuad q;
        q.rect = {0, 0, 100, 50};
        q.filled = true;
        q.fill = {c.method, c.amount, c.origin, c.clockwise};
        auto tris = OverlayGeometry::triangles(q);
        SCOPED_TRACE(testing::Message() << int(c.method) << " origin " << c.origin << " amount " << c.amount);
        // The full rectangle is 100 by 50, so an amount of 0.3 must cover 1500.
        EXPECT_NEAR(OverlayGeometry::area(tris), 5000 * c.amount, 1.0f);
        EXPECT_TRUE(covers(tris, c.inside));
        EXPECT_FALSE(covers(tris, c.outside));
    }
    OverlayQuad q;
    q.rect = {0, 0, 100, 50};
    q.filled = true;
    q.fill = {OverlayFillMethod::Radial360, 0.0f, 0, true};
    // A zero amount gives no triangles at all, not flat ones.
    EXPECT_TRUE(OverlayGeometry::triangles(q).empty());
    q.fill.amount = 7;  // clamped to a full image
    EXPECT_NEAR(OverlayGeometry::area(OverlayGeometry::triangles(q)), 5000, 0.01f);
}

TEST(OverlayGeometry, ClipCutsGeometryAndTextureCoordinates) {
    OverlayQuad q;
    q.rect = {0, 0, 100, 100};
    q.uv = {0, 0, 1, 1};
    ScreenRect clip{50, 25, 100, 50};
    auto tris = OverlayGeometry::triangles(q, &clip);
    // The clip spans x 50 to 150 and y 25 to 75. The quad ends at 100, which leaves a 50 by 50
    // overlap.
    EXPECT_NEAR(OverlayGeometry::area(tris), 50 * 50, 0.01f);
    for (const OverlayVertex& v : tris) {
        EXPECT_GE(v.pos.x, 50 - 1e-3f);
        EXPECT_LE(v.pos.y, 75 + 1e-3f);
        // A vertex cut at x = 50 must carry u = 0.5.
        EXPECT_NEAR(v.uv.x, v.pos.x / 100.0f, 1e-5f);
        EXPECT_NEAR(v.uv.y, v.pos.y / 100.0f, 1e-5f);
    }
    ScreenRect away{200, 200, 10, 10};
    EXPECT_TRUE(OverlayGeometry::triangles(q, &away).empty());
}

}  // namespace
}  // namespace ws

TEST(OverlayGeometry, ATurnedQuadKeepsItsShapeAndACircleClipCutsItRound) {
    ws::OverlayQuad q;
    q.rect = {100, 100, 100, 100};
    // Turning about the centre keeps the area, and each corner stays half a diagonal away: 50
    // times the root of 2, about 70.71.
    q.transform = ws::Affine2D::rotation(45, {150, 150});
    auto tris = ws::OverlayGeometry::triangles(q);
    EXPECT_NEAR(ws::OverlayGeometry::area(tris), 10000, 1);
    for (const auto& v : tris) EXPECT_NEAR((v.pos - ws::Vec2{150, 150}).length(), 70.71f, 0.01f);

    // An empty transform turns the quad upright again, so the circle of radius 50 just fits the
    // square.
    q.transform = {};
    q.circleClip = {{150, 150}, 50};
    tris = ws::OverlayGeometry::triangles(q);
    // The round edge is made of straight pieces, so the area may differ from the true circle by
    // one percent.
    EXPECT_NEAR(ws::OverlayGeometry::area(tris), 3.14159f * 2500, 3.14159f * 2500 * 0.01f);
    for (const auto& v : tris) {
        EXPECT_LE((v.pos - ws::Vec2{150, 150}).length(), 50.01f);
        // Texture coordinates follow the cut: u grows with x over the rectangle.
        EXPECT_NEAR(v.uv.x, (v.pos.x - 100) / 100, 1e-4f);
    }
    // This circle starts at x = 350, well past the quad's end at 200.
    q.circleClip = {{400, 400}, 50};
    EXPECT_TRUE(ws::OverlayGeometry::triangles(q).empty());
}
