#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace ws {

Transform* Transform::parent() const {
    SceneObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::recompute() const {
    Mat4 local = Mat4::trs(m_localPosition, m_localRotation, m_localScale);
    if (const Transform* p = parent()) {
        const World& pw = p->world();
        m_world.matrix = pw.matrix * local;
        m_world.position = pw.matrix.transformPoint(m_localPosition);
        m_world.rotation = (pw.rotation * m_localRotation).normalized();
        m_world.scale = scale(pw.scale, m_localScale);
    } else {
        m_world.matrix = local;
        m_world.position = m_localPosition;
        m_world.rotation = m_localRotation;
        m_world.scale = m_localScale;
    }
    m_dirty = false;
}

void Transform::changed() { markDirty(); }

void Transform::markDirty() {
    if (m_dirty) return;  // its subtree is dirty already
    m_dirty = true;
    ++m_version;
    for (TransformObserver* o : m_observers) o->transformChanged(*this);
    for (const auto& ch : m_owner->children()) ch->transform().markDirty();
}

void Transform::addObserver(TransformObserver* o) {
    if (std::find(m_observers.begin(), m_observers.end(), o) == m_observers.end()) m_observers.push_back(o);
}

void Transform::removeObserver(TransformObserver* o) { std::erase(m_observers, o); }

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    m_localPosition = p ? p->inverseTransformPoint(world) : world;
    changed();
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    m_localRotation = p ? (p->rotation().conjugate() * world).normalized() : world.normalized();
    changed();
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
    if (worldSpace) {
        setRotation(q * rotation());
    } else {
        m_localRotation = (m_localRotation * q).normalized();
        changed();
    }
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
