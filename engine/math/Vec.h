// Vectors and colours: plain value types for positions, directions and UI geometry.
// Left-handed world, y up, z forward. No dependencies beyond <cmath>.
#pragma once

#include <algorithm>
#include <cmath>

namespace ws {

// Default construction gives the zero vector, and the operators work on each component separately.
// Division does not check s, so callers must rule out zero first, as normalized() does.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Anything no longer than 1e-5 becomes (0, 0), which avoids dividing by a length near zero.
    // Callers that need a real direction must handle that zero result.
    Vec2 normalized() const { float l = length(); return l > 1e-5f ? *this / l : Vec2{}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Compares components exactly, with no tolerance. Two positions reached by different
    // arithmetic may differ in the last bit, and a NaN component makes a vector unequal even to
    // itself.
    constexpr bool operator==(const Vec3&) const = default;
    // Index 0 is x and 1 is y; every other value falls through to z, so the index is not range
    // checked.
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    // Skips the square root, so limits compared with it must be squared too: a length of 1e-5
    // corresponds to 1e-10 here.
    float sqrLength() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(sqrLength()); }
    /// Unit vector, or zero for vectors shorter than 1e-5.
    Vec3 normalized() const { float l = length(); return l > 1e-5f ? *this / l : Vec3{}; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Argument order sets the sign: right × up gives (0, 0, 1), which is forward, and up × right gives
// back. Parallel inputs give zero.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// A t outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 a component becomes 15.
constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
/// Moves `from` toward `to` by at most `maxStep` world units.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float l = d.length();
    // Returning `to` itself ends the movement exactly on the target. Steps of 3 toward a point 10
    // away land at 3, 6, 9 and then 10. The tiny-length test keeps d / l from dividing by zero
    // when maxStep is negative.
    return (l <= maxStep || l < 1e-9f) ? to : from + d / l * maxStep;
}
/// Unsigned angle between two directions, degrees in [0, 180].
inline float angleBetween(Vec3 a, Vec3 b) {
    // One root covers both lengths, since sqrt(|a|² · |b|²) is |a| · |b|; neither input has to be
    // unit length. If either is close to zero there is no direction to compare and the angle is 0.
    float den = std::sqrt(a.sqrLength() * b.sqrLength());
    if (den < 1e-15f) return 0;
    // Rounding can push the quotient just beyond 1 for parallel vectors, where acos would return
    // NaN, hence the clamp. The factor converts radians to degrees.
    return std::acos(std::clamp(dot(a, b) / den, -1.0f, 1.0f)) * 57.29578f;
}
// Dividing by the squared length lets n have any length. For v = (3, 4, 0) and n = (0, 2, 0), s is
// 4 and the dot product 8, so n * 2 is removed and (3, 0, 0) remains. A normal near zero defines
// no plane and leaves v unchanged.
inline Vec3 projectOnPlane(Vec3 v, Vec3 n) {
    float s = n.sqrLength();
    return s < 1e-12f ? v : v - n * (dot(v, n) / s);
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

/// Linear colour, components as fractions 0..1.
struct Color {
    // The default is opaque white, which leaves the other colour unchanged in a multiplication.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    /// From 8-bit channels.
    static constexpr Color rgb8(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};
// Alpha is blended like the other channels and the colours are not premultiplied by it: halfway
// from red to clear is (0.5, 0, 0, 0.5).
inline Color lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace ws
