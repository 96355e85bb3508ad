// Makes its own camera a copy of Source every physics step: field of view (when CopyFOV), culling
// mask and pose, local values last. Its own camera culls layer 10 beyond 15 units.
// Depends on Camera.
#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace wildscope {

class CameraClone : public ws::Component {
public:
    /// Layer culled close by the clone, and how close.
    static constexpr int kNearCullLayer = 10;
    static constexpr float kNearCullDistance = 15;

    ws::Ref<ws::Camera> Source;
    bool CopyFOV = false;

    void onStart() override;
    void onPhysicsStep() override;
    static void reflect(ws::TypeBuilder<CameraClone>& t);
};

}  // namespace wildscope
