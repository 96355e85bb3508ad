// Position, rotation and scale of a scene object relative to its parent, with the world values
// derived on demand. Left-handed, y up, z forward, degrees, Euler order z-x-y.
#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace ws {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}

    SceneObject& object() const { return *m_owner; }
    /// Parent's transform, or nullptr at a root.
    Transform* parent() const;

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalPosition(Vec3 p) { m_localPosition = p; }
    void setLocalRotation(Quat q) { m_localRotation = q.normalized(); }
    void setLocalScale(Vec3 s) { m_localScale = s; }
    Vec3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { m_localRotation = Quat::euler(e); }

    Vec3 position() const;
    Quat rotation() const;
    /// World scale, ignoring any skew from rotated parents.
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    void setPositionAndRotation(Vec3 p, Quat r) { setPosition(p); setRotation(r); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    /// Turns the object so that its forward is `dir` (world).
    void setForward(Vec3 dir) { setRotation(Quat::lookRotation(dir)); }

    Mat4 localToWorld() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().conjugate() * world; }

    /// Moves by `delta`, in world space or the object's own.
    void translate(Vec3 delta, bool worldSpace = false);
    /// Rotates by Euler angles, about the object's own axes or the world's.
    void rotate(Vec3 euler, bool worldSpace = false);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    /// Points forward at `target`, keeping `up` as close as possible.
    void lookAt(Vec3 target, Vec3 up = Vec3::up());

private:
    SceneObject* m_owner;
    Vec3 m_localPosition{};
    Quat m_localRotation{};
    Vec3 m_localScale{1, 1, 1};
};

}  // namespace ws
