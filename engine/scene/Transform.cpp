/*
 * Turns local position, rotation and scale into a cached world pose, and world values back into
 * local ones. Setters store local values, then markDirty() flags the subtree and tells move lists
 * and observers without computing a pose. The next read runs recompute() or recomputeRotation(),
 * which ask the parent first and so bring its ancestors up to date on the way.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace ws {

Transform* Transform::parent() const {
    SceneObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

namespace {

// Local TRS as an affine matrix, the rotation taken from the quaternion's matrix form.
Mat4 localMatrix(Vec3 t, Quat q, Vec3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 o;
    // Each column is a rotated axis times its scale: for q = (0, 0.7071, 0, 0.7071) and s.x = 2,
    // the x column is about (0, 0, -2).
    o.m[0] = (1 - 2 * (yy + zz)) * s.x; o.m[1] = 2 * (xy + wz) * s.x; o.m[2] = 2 * (xz - wy) * s.x; o.m[3] = 0;
    o.m[4] = 2 * (xy - wz) * s.y; o.m[5] = (1 - 2 * (xx + zz)) * s.y; o.m[6] = 2 * (yz + wx) * s.y; o.m[7] = 0;
    o.m[8] = 2 * (xz + wy) * s.z; o.m[9] = 2 * (yz - wx) * s.z; o.m[10] = (1 - 2 * (xx + yy)) * s.z; o.m[11] = 0;
    o.m[12] = t.x; o.m[13] = t.y; o.m[14] = t.z; o.m[15] = 1;
    return o;
}

// a * b for matrices whose last row is (0, 0, 0, 1), as every transform's is. Written column by
// column over all four rows so that the compiler keeps each column in one vector register.
Mat4 affineProduct(const Mat4& a, const Mat4& b) {
    Mat4 o;
    for (int c = 0; c < 3; ++c) {
        const float bx = b.m[c * 4], by = b.m[c * 4 + 1], bz = b.m[c * 4 + 2];
        // The fourth term is left out because b's last row holds 0 in these columns; the
        // translation column below adds it, as the row holds 1 there.
        for (int r = 0; r < 4; ++r) o.m[c * 4 + r] = a.m[r] * bx + a.m[4 + r] * by + a.m[8 + r] * bz;
    }
    const float tx = b.m[12], ty = b.m[13], tz = b.m[14];
    for (int r = 0; r < 4; ++r) o.m[12 + r] = a.m[r] * tx + a.m[4 + r] * ty + a.m[8 + r] * tz + a.m[12 + r];
    return o;
}

}  // namespace

void Transform::recompute() const {
    if (m_localDirty) {
        m_local = localMatrix(m_localPosition, m_localRotation, m_localScale);
        m_localDirty = false;
    }
    if (const Transform* p = parent()) m_world.matrix = affineProduct(p->localToWorld(), m_local);
    else m_world.matrix = m_local;
    m_dirty = false;
}

void Transform::recomputeRotation() const {
    if (const Transform* p = parent()) {
        m_world.rotation = (p->rotation() * m_localRotation).normalized();
        // Component by component, so it matches the matrix only while no rotated parent skews it.
        m_world.scale = scale(p->lossyScale(), m_localScale);
    } else {
        m_world.rotation = m_localRotation;
        m_world.scale = m_localScale;
    }
    m_rotationDirty = false;
}

void Transform::changed() { markDirty(); }

void Transform::markDirty() {
    // Both flags must be set to stop here. A matrix read clears m_dirty alone, so the next move
    // still walks down and reports itself, though m_rotationDirty was never cleared.
    if (m_dirty && m_rotationDirty) return;  // its subtree is dirty already
    m_dirty = true;
    m_rotationDirty = true;
    ++m_version;
    if (m_moves[0]) m_moves[0]->moved.push_back(m_moveSlot[0]);
    if (m_moves[1]) m_moves[1]->moved.push_back(m_moveSlot[1]);
    // The loop walks m_observers itself, so a callback must not add or remove observers on this
    // transform.
    if (m_observed)
        for (TransformObserver* o : m_observers) o->transformChanged(*this);
    // Ask for every child at once, so their misses overlap instead of coming one by one.
    const auto& children = m_owner->children();
    for (const auto& ch : children) __builtin_prefetch(&ch->transform());
    for (const auto& ch : children) ch->transform().markDirty();
}

void Transform::addObserver(TransformObserver* o) {
    if (std::find(m_observers.begin(), m_observers.end(), o) == m_observers.end()) m_observers.push_back(o);
    m_observed = true;
}

void Transform::removeObserver(TransformObserver* o) {
    std::erase(m_observers, o);
    m_observed = !m_observers.empty();
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    moveLocal(p ? p->inverseTransformPoint(world) : world);
    changed();
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    // The conjugate undoes the parent's rotation; it equals the inverse because rotations are kept
    // normalized.
    m_localRotation = p ? (p->rotation().conjugate() * world).normalized() : world.normalized();
    m_localDirty = true;
    changed();
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Transform* p = parent();
    // Ancestors are undone from the root down, then this transform: translation, rotation, scale.
    // An axis scaled to 0 has no inverse and gives 0.
    Vec3 v = p ? p->inverseTransformPoint(world) : world;
    v = m_localRotation.conjugate() * (v - m_localPosition);
    auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    return {v.x * inv(m_localScale.x), v.y * inv(m_localScale.y), v.z * inv(m_localScale.z)};
}

void Transform::translate(Vec3 delta, bool worldSpace) {
    // An own-space delta is turned by the world rotation but not scaled, so its length stays in
    // world units.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 euler, bool worldSpace) {
    Quat q = Quat::euler(euler);
    if (worldSpace) {
        setRotation(q * rotation());
    } else {
        m_localRotation = (m_localRotation * q).normalized();
        m_localDirty = true;
        changed();
    }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    // Moving first is harmless to the next line, as a new position leaves the world rotation
    // unchanged.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (d.sqrLength() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

}  // namespace ws
