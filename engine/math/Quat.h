// Rotations as unit quaternions. Left-handed, degrees; Euler angles apply z, then x, then y
// (so a rotation (pitch, yaw, roll) = yaw * pitch * roll).
#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Vec.h"

namespace ws {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    /// Rotation of `degrees` about `axis` (need not be unit length).
    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.normalized();
        float h = degrees * math::kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    /// From Euler angles in degrees, applied z first, then x, then y.
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
    }
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }

    /// Euler angles in degrees, each in [0, 360), inverse of euler().
    Vec3 eulerAngles() const {
        // Rows of the rotation matrix needed for the z-x-y decomposition.
        float m12 = 2 * (y * z - w * x);  // -sin(pitch)
        float sp = math::clamp(-m12, -1.0f, 1.0f);
        float pitch, yaw, roll;
        if (std::abs(sp) > 0.99999f) {
            pitch = std::asin(sp);
            // Gimbal lock: fold roll into yaw.
            float m01 = 2 * (x * y - w * z), m00 = 1 - 2 * (y * y + z * z);
            float m20 = 2 * (x * z - w * y);
            yaw = std::atan2(-m20, m00);
            (void)m01;
            roll = 0;
        } else {
            pitch = std::asin(sp);
            float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
            float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
            yaw = std::atan2(m02, m22);
            roll = std::atan2(m10, m11);
        }
        auto wrap = [](float r) {
            float d = r * math::kRad2Deg;
            d = std::fmod(d, 360.0f);
            if (d < 0) d += 360.0f;
            if (d >= 360.0f) d -= 360.0f;
            return d;
        };
        return {wrap(pitch), wrap(yaw), wrap(roll)};
    }

    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat inverse() const {
        float n = x * x + y * y + z * z + w * w;
        return n > 0 ? Quat{-x / n, -y / n, -z / n, w / n} : identity();
    }
    Quat normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 1e-9f ? Quat{x / n, y / n, z / n, w / n} : identity();
    }

    /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible;
    /// identity for a zero forward.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up()) {
        Vec3 f = forward.normalized();
        if (f.sqrLength() < 0.5f) return identity();
        Vec3 r = cross(up, f);
        if (r.sqrLength() < 1e-10f) r = cross(std::abs(f.y) < 0.9f ? Vec3::up() : Vec3::forward(), f);
        r = r.normalized();
        Vec3 u = cross(f, r);
        // Matrix columns r, u, f to quaternion.
        float m00 = r.x, m11 = u.y, m22 = f.z;
        float tr = m00 + m11 + m22;
        Quat q;
        if (tr > 0) {
            float s = std::sqrt(tr + 1.0f) * 2;
            q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
            q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
            q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
            q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
        }
        return q.normalized();
    }

    /// Rotation that turns direction `from` onto direction `to`.
    static Quat fromToRotation(Vec3 from, Vec3 to) {
        Vec3 a = from.normalized(), b = to.normalized();
        float d = dot(a, b);
        if (d > 0.999999f) return identity();
        if (d < -0.999999f) {
            Vec3 axis = cross(Vec3::right(), a);
            if (axis.sqrLength() < 1e-6f) axis = cross(Vec3::up(), a);
            return angleAxis(180.0f, axis);
        }
        Vec3 c = cross(a, b);
        return Quat{c.x, c.y, c.z, 1 + d}.normalized();
    }
};

constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

/// Angle in degrees between two rotations, in [0, 180].
inline float angleBetween(Quat a, Quat b) {
    float d = std::min(std::abs(dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * math::kRad2Deg;
}

/// Spherical interpolation along the shorter arc, t clamped to [0, 1].
inline Quat slerpUnclamped(Quat a, Quat b, float t) {
    float d = dot(a, b);
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}
inline Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, math::clamp01(t)); }
/// Normalised linear interpolation along the shorter arc; cheaper than slerp.
inline Quat lerp(Quat a, Quat b, float t) {
    t = math::clamp01(t);
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
}
/// Turns `from` toward `to` by at most `maxDegrees`.
inline Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float a = angleBetween(from, to);
    return a < 1e-4f ? to : slerpUnclamped(from, to, std::min(1.0f, maxDegrees / a));
}

}  // namespace ws
