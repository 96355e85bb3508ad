// View frustum planes from a view-projection matrix and box/sphere tests, plus the camera
// matrices every renderer shares. Pure math on engine/math; used by culling in every backend.
#pragma once

#include "engine/render/RenderTypes.h"

namespace ws {

class Frustum {
public:
    /// Planes of `viewProjection` (clip z in [-1, 1]); normals point inward.
    static Frustum fromMatrix(const Mat4& viewProjection);
    /// True when the world-space box touches the frustum (conservative: may keep a box just outside a corner).
    bool intersects(const Bounds& box) const;
    /// True when the sphere touches the frustum.
    bool intersectsSphere(Vec3 center, float radius) const;

private:
    // The six planes by component, plus the normals' magnitudes for box radii, padded to eight
    // with planes nothing is behind: a box test is then two straight vector passes.
    static constexpr int kLanes = 8;
    float m_x[kLanes]{}, m_y[kLanes]{}, m_z[kLanes]{}, m_w[kLanes]{};
    float m_ax[kLanes]{}, m_ay[kLanes]{}, m_az[kLanes]{};
};

/// Box around a local box moved by `world`.
Bounds transformBounds(const Bounds& local, const Mat4& world);
/// World-to-view matrix of a camera pose (scale ignored).
Mat4 cameraViewMatrix(const CameraDesc& camera);
/// Projection of a camera for a target of `aspect` = width / height.
Mat4 cameraProjectionMatrix(const CameraDesc& camera, float aspect);

}  // namespace ws
