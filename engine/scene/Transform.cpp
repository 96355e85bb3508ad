#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace ws {

Transform* Transform::parent() const {
    SceneObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? (p->rotation() * m_localRotation).normalized() : m_localRotation;
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? scale(p->lossyScale(), m_localScale) : m_localScale;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    m_localPosition = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    m_localRotation = p ? (p->rotation().conjugate() * world).normalized() : world.normalized();
}

Mat4 Transform::localToWorld() const {
    Mat4 local = Mat4::trs(m_localPosition, m_localRotation, m_localScale);
    Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 v = m_localPosition + m_localRotation * scale(local, m_localScale);
    Transform* p = parent();
    return p ? p->transformPoint(v) : v;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Transform* p = parent();
    Vec3 v = p ? p->inverseTransformPoint(world) : world;
    v = m_localRotation.conjugate() * (v - m_localPosition);
    auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    return {v.x * inv(m_localScale.x), v.y * inv(m_localScale.y), v.z * inv(m_localScale.z)};
}

void Transform::translate(Vec3 delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 euler, bool worldSpace) {
    Quat q = Quat::euler(euler);
    if (worldSpace) setRotation(q * rotation());
    else m_localRotation = (m_localRotation * q).normalized();
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    if (d.sqrLength() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

}  // namespace ws
