/*
 * Copies Source's view settings and pose onto the camera of the same object at each physics step,
 * after setting that camera's cull distances once at start. If either camera is absent the step
 * changes nothing, not even the pose.
 */
#include "game/actioncam/CameraClone.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace wildscope {

void CameraClone::onStart() {
    auto* own = object().getComponent<ws::Camera>();
    if (!own) return;
    // Sized before the write below, which needs index 10 to exist.
    own->layerCullDistances.assign(32, 0.0f);
    own->layerCullDistances[kNearCullLayer] = kNearCullDistance;
}

void CameraClone::onPhysicsStep() {
    auto* own = object().getComponent<ws::Camera>();
    if (!Source || !own) return;
    if (CopyFOV) own->fieldOfView = Source->fieldOfView;
    own->cullingMask = Source->cullingMask;
    const ws::Transform& src = Source->transform();
    ws::Transform& t = transform();
    t.setPosition(src.position());
    t.setRotation(src.rotation());
    // Local values last: with different parents they are the ones that stand.
    t.setLocalRotation(src.localRotation());
    // With unrotated, unscaled parents at x = 5 for Source and x = 2 here, a local (0, 1, 0) ends
    // at (2, 1, 0), not at Source's (5, 1, 0).
    t.setLocalPosition(src.localPosition());
}

void CameraClone::reflect(ws::TypeBuilder<CameraClone>& t) {
    t.field("Source", &CameraClone::Source).field("CopyFOV", &CameraClone::CopyFOV);
}

}  // namespace wildscope
