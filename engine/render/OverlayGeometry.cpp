/*
 * Turns one overlay quad into a flat triangle list, with no state shared between calls. The fill
 * shape is built first in the quad's own unturned rectangle, because texture coordinates are
 * derived from a point's place in it; the vertices are then moved by the quad's transform, and cut
 * to the rectangle and the circle in final pixels. Both clips cut a triangle as a convex polygon
 * against one half plane after another, interpolating position and texture coordinate together,
 * and fan what is left back into triangles.
 */
#include "engine/render/OverlayGeometry.h"

#include <algorithm>
#include <cmath>

namespace ws {
namespace {

// Texture coordinates follow from where p lies in the quad's rectangle, so a half-filled image
// shows half its picture instead of squeezing it all in. p must therefore be a point before the
// transform. A zero side gives 0 rather than a division by zero.
OverlayVertex at(const OverlayQuad& q, Vec2 p) {
    float u = q.rect.width != 0 ? (p.x - q.rect.x) / q.rect.width : 0;
    float v = q.rect.height != 0 ? (p.y - q.rect.y) / q.rect.height : 0;
    return {p, {q.uv.x + u * q.uv.width, q.uv.y + v * q.uv.height}};
}

void addRect(std::vector<OverlayVertex>& out, const OverlayQuad& q, float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    OverlayVertex a = at(q, {x0, y0}), b = at(q, {x1, y0}), c = at(q, {x1, y1}), d = at(q, {x0, y1});
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Polygon clip against one half plane: keep points where sign * (p[axis] - limit) >= 0.
std::vector<OverlayVertex> clipPlane(const std::vector<OverlayVertex>& poly, int axis, float limit, float sign) {
    std::vector<OverlayVertex> out;
    auto inside = [&](const OverlayVertex& v) { return sign * ((axis == 0 ? v.pos.x : v.pos.y) - limit) >= 0; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const OverlayVertex& a = poly[i];
        const OverlayVertex& b = poly[(i + 1) % poly.size()];
        bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) {
            float pa = axis == 0 ? a.pos.x : a.pos.y, pb = axis == 0 ? b.pos.x : b.pos.y;
            // The two ends lie on different sides of the limit, so pb - pa is not zero. With limit
            // 10, pa 4 and pb 16, t is 0.5, the middle of the edge.
            float t = (limit - pa) / (pb - pa);
            out.push_back({a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t});
        }
    }
    return out;
}

// Polygon clip against the half plane n·p >= k.
std::vector<OverlayVertex> clipLine(const std::vector<OverlayVertex>& poly, Vec2 n, float k) {
    std::vector<OverlayVertex> out;
    auto side = [&](const OverlayVertex& v) { return n.x * v.pos.x + n.y * v.pos.y - k; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const OverlayVertex& a = poly[i];
        const OverlayVertex& b = poly[(i + 1) % poly.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) {
            // The signed distances lie on different sides of zero here, so the divisor is not
            // zero: sa 3 and sb -1 give t 0.75, three quarters of the way to b.
            const float t = sa / (sa - sb);
            out.push_back({a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t});
        }
    }
    return out;
}

constexpr int kCircleSides = 64;

}  // namespace

std::vector<OverlayVertex> OverlayGeometry::triangles(const OverlayQuad& q, const ScreenRect* clipRect) {
    std::vector<OverlayVertex> out;
    const ScreenRect& r = q.rect;
    if (r.width <= 0 || r.height <= 0) return out;
    if (!q.filled) {
        addRect(out, q, r.x, r.y, r.right(), r.bottom());
    } else {
        const float amount = math::clamp01(q.fill.amount);
        switch (q.fill.method) {
            case OverlayFillMethod::Horizontal:
                if (q.fill.origin == 1) addRect(out, q, r.right() - r.width * amount, r.y, r.right(), r.bottom());
                else addRect(out, q, r.x, r.y, r.x + r.width * amount, r.bottom());
                break;
            case OverlayFillMethod::Vertical:
                // With y down, origin 1 grows downwards from the top edge and other origins
                // upwards from the bottom.
                if (q.fill.origin == 1) addRect(out, q, r.x, r.y, r.right(), r.y + r.height * amount);
                else addRect(out, q, r.x, r.bottom() - r.height * amount, r.right(), r.bottom());
                break;
            case OverlayFillMethod::Radial360: {
                if (amount <= 0) break;
                if (amount >= 1) {
                    addRect(out, q, r.x, r.y, r.right(), r.bottom());
                    break;
                }
                // A pie from the centre: start direction by origin, swept clockwise on screen (y down).
                const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
                const float hw = r.width * 0.5f, hh = r.height * 0.5f;
                // With y down these are the bottom, right, top and left of the rectangle; the
                // clamp below keeps an out-of-range origin inside the table.
                static const Vec2 kStart[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
                const Vec2 s = kStart[std::clamp(q.fill.origin, 0, 3)];
                const float dir = q.fill.clockwise ? 1.0f : -1.0f;
                const float sweep = amount * 2.0f * math::kPi;
                auto rotate = [&](float a) {
                    float ca = std::cos(a * dir), sa = std::sin(a * dir);
                    return Vec2{s.x * ca - s.y * sa, s.x * sa + s.y * ca};
                };
                // Stretches the ray until it meets the nearer side of the rectangle. A component
                // near zero never reaches its side, so it gets a huge distance: with hw 50 and hh
                // 20, direction (1, 0) stops at 50.
                auto edgePoint = [&](Vec2 d) {
                    float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
                    float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
                    return c + d * std::min(tx, ty);
                };
                // Corners inside the sweep become extra stops, or a triangle would cut straight
                // across them. On a square starting at the top, clockwise with amount 0.25, the
                // top right corner lies at 45 degrees, giving stops 0, 45 and 90 and two
                // triangles.
                std::vector<float> angles{0.0f, sweep};
                const Vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
                for (Vec2 k : corners) {
                    // Angle from the start direction to the corner in the sweep direction.
                    float a = std::atan2(s.x * k.y - s.y * k.x, s.x * k.x + s.y * k.y) * dir;
                    if (a < 0) a += 2.0f * math::kPi;
                    if (a > 0 && a < sweep) angles.push_back(a);
                }
                std::sort(angles.begin(), angles.end());
                OverlayVertex centre = at(q, c);
                for (size_t i = 0; i + 1 < angles.size(); ++i) {
                    Vec2 p0 = edgePoint(rotate(angles[i])), p1 = edgePoint(rotate(angles[i + 1]));
                    out.insert(out.end(), {centre, at(q, p0), at(q, p1)});
                }
                break;
            }
        }
    }
    if (!q.transform.isIdentity())
        for (OverlayVertex& v : out) v.pos = q.transform.apply(v.pos);
    if (clipRect) out = clip(out, *clipRect);
    if (q.circleClip.radius > 0) out = clip(out, q.circleClip);
    return out;
}

std::vector<OverlayVertex> OverlayGeometry::clip(const std::vector<OverlayVertex>& tris, const Circle2D& circle) {
    std::vector<OverlayVertex> out;
    const float r = circle.radius;
    // The polygon's edges sit at this distance from the centre.
    const float inner = r * std::cos(math::kPi / kCircleSides);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        std::vector<OverlayVertex> poly{tris[i], tris[i + 1], tris[i + 2]};
        float far = 0, lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (const OverlayVertex& v : poly) {
            const Vec2 d = v.pos - circle.center;
            far = std::max(far, d.length());
            lo[0] = std::min(lo[0], d.x), lo[1] = std::min(lo[1], d.y);
            hi[0] = std::max(hi[0], d.x), hi[1] = std::max(hi[1], d.y);
        }
        // The circle of radius inner fits within the polygon, so a triangle with all corners in it
        // needs no cutting.
        if (far <= inner) {
            out.insert(out.end(), poly.begin(), poly.end());
            continue;
        }
        if (lo[0] > r || lo[1] > r || hi[0] < -r || hi[1] < -r) continue;
        for (int k = 0; k < kCircleSides && !poly.empty(); ++k) {
            // The half step puts the polygon's corners on the circle and the edge middles at
            // distance inner, so what is kept does not reach outside the circle.
            const float a = 2 * math::kPi * (float(k) + 0.5f) / kCircleSides;
            const Vec2 n{-std::cos(a), -std::sin(a)};  // inward
            poly = clipLine(poly, n, n.x * circle.center.x + n.y * circle.center.y - inner);
        }
        // Cutting a triangle by half planes leaves it convex, so a fan from the first point covers
        // it; fewer than three points give nothing.
        for (size_t k = 1; k + 1 < poly.size(); ++k) out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
    }
    return out;
}

std::vector<OverlayVertex> OverlayGeometry::clip(const std::vector<OverlayVertex>& tris, const ScreenRect& rect) {
    std::vector<OverlayVertex> out;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const OverlayVertex& a = tris[i];
        const OverlayVertex& b = tris[i + 1];
        const OverlayVertex& c = tris[i + 2];
        auto in = [&](const OverlayVertex& v) { return rect.x <= v.pos.x && v.pos.x <= rect.right() && rect.y <= v.pos.y && v.pos.y <= rect.bottom(); };
        if (in(a) && in(b) && in(c)) {
            out.insert(out.end(), {a, b, c});
            continue;
        }
        std::vector<OverlayVertex> poly{a, b, c};
        poly = clipPlane(poly, 0, rect.x, 1);
        if (!poly.empty()) poly = clipPlane(poly, 0, rect.right(), -1);
        if (!poly.empty()) poly = clipPlane(poly, 1, rect.y, 1);
        if (!poly.empty()) poly = clipPlane(poly, 1, rect.bottom(), -1);
        for (size_t k = 1; k + 1 < poly.size(); ++k) out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
    }
    return out;
}

float OverlayGeometry::area(const std::vector<OverlayVertex>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 u = tris[i + 1].pos - tris[i].pos, v = tris[i + 2].pos - tris[i].pos;
        // The absolute value makes winding irrelevant; where triangles overlap, the shared area
        // counts for each of them.
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

}  // namespace ws
