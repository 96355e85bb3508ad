// Position, rotation and scale of a scene object relative to its parent. The world pose is cached:
// a change marks the transform and its whole subtree dirty (a dirty transform's descendants are
// always dirty too), and the next read recomputes it from the nearest clean ancestor. The matrix
// and the world rotation and scale have flags of their own, as renderers read only the matrix. Each
// clean-to-dirty step bumps `version()`, tells the transform's observers and appends its slot to its
// move list, so the servers that mirror an object hear that it moved and nobody asks the ones that
// did not.
// Left-handed, y up, z forward, degrees, Euler order z-x-y.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace ws {

class SceneObject;
class Transform;

/// Hears that a transform's world pose (or an ancestor's) changed since it was last read. Called
/// once per clean-to-dirty step, during the change; read the pose later, not from inside.
class TransformObserver {
public:
    virtual void transformChanged(Transform& t) = 0;

protected:
    ~TransformObserver() = default;
};

/// For a module that mirrors thousands of transforms: each clean-to-dirty step of a transform
/// appends the slot it was given to `moved`, with no call and without touching the module's own
/// objects. The module drains it once a frame; a slot can be listed more than once.
struct MoveList {
    /// Set on an entry when the object also changed layer, which needs more than a new matrix.
    static constexpr std::uint32_t kRelayered = 1u << 31;
    std::vector<std::uint32_t> moved;
};

/// A transform has one move list per channel: the render module's and the physics module's.
enum class MoveChannel : std::uint8_t { Render, Physics };

class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *m_owner; }
    /// Parent's transform, or nullptr at a root.
    Transform* parent() const;

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalPosition(Vec3 p) { moveLocal(p); changed(); }
    void setLocalRotation(Quat q) { m_localRotation = q.normalized(); m_localDirty = true; changed(); }
    void setLocalScale(Vec3 s) { m_localScale = s; m_localDirty = true; changed(); }
    Vec3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { m_localRotation = Quat::euler(e); m_localDirty = true; changed(); }

    Vec3 position() const {
        const Mat4& m = world().matrix;
        return {m.m[12], m.m[13], m.m[14]};
    }
    Quat rotation() const {
        if (m_rotationDirty) recomputeRotation();
        return m_world.rotation;
    }
    /// World scale, ignoring any skew from rotated parents.
    Vec3 lossyScale() const {
        if (m_rotationDirty) recomputeRotation();
        return m_world.scale;
    }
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

    const Mat4& localToWorld() const { return world().matrix; }
    Vec3 transformPoint(Vec3 local) const { return world().matrix.transformPoint(local); }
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

    /// Grows each time the world pose may have changed since it was last read (its own local
    /// values, an ancestor's, or a new parent). Equal versions mean the same pose.
    std::uint32_t version() const { return m_version; }
    /// True until the world pose is next read after a change.
    bool dirty() const { return m_dirty; }

    /// Observers hear of changes until removed; the observer must outlive its registration.
    void addObserver(TransformObserver* o);
    void removeObserver(TransformObserver* o);
    /// Joins `list` under `slot` (one list per channel; nullptr leaves it).
    void setMoveList(MoveList* list, std::uint32_t slot, MoveChannel ch = MoveChannel::Render) {
        m_moves[int(ch)] = list;
        m_moveSlot[int(ch)] = slot;
    }
    MoveList* moveList(MoveChannel ch = MoveChannel::Render) const { return m_moves[int(ch)]; }

    /// The subtree's world pose changed from outside its local values (a new parent).
    void hierarchyChanged() { changed(); }
    /// The object changed layer: its move list hears it whether or not the pose was dirty already,
    /// so a module never has to read the layer back on every move.
    void layerChanged() {
        for (int i = 0; i < kChannels; ++i)
            if (m_moves[i]) m_moves[i]->moved.push_back(m_moveSlot[i] | MoveList::kRelayered);
        changed();
    }

private:
    struct World {
        Mat4 matrix;
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };
    const World& world() const {
        if (m_dirty) recompute();
        return m_world;
    }
    void recompute() const;
    void recomputeRotation() const;
    // A new local position only moves the cached local matrix's translation column.
    void moveLocal(Vec3 p) {
        m_localPosition = p;
        m_local.m[12] = p.x;
        m_local.m[13] = p.y;
        m_local.m[14] = p.z;
    }
    void changed();
    void markDirty();

    // What a change touches comes first, so marking a subtree stays in one cache line each.
    SceneObject* m_owner;
    mutable bool m_dirty = true;
    mutable bool m_rotationDirty = true;  // rotation and scale: renderers read only the matrix
    bool m_observed = false;              // !m_observers.empty(), on this line rather than the next
    std::uint32_t m_version = 1;
    static constexpr int kChannels = 2;
    std::uint32_t m_moveSlot[kChannels] = {};
    MoveList* m_moves[kChannels] = {};
    std::vector<TransformObserver*> m_observers;
    Vec3 m_localPosition{};
    Quat m_localRotation{};
    Vec3 m_localScale{1, 1, 1};
    mutable World m_world;
    // The local values as a matrix, rebuilt only when the rotation or scale changed: most
    // recomputes come from a parent's move, and parts whose parent walked keep their own pose.
    mutable Mat4 m_local;
    mutable bool m_localDirty = true;
};

}  // namespace ws
