/*
 * Recomputes this object's position and rotation from the target on every late frame, or leaves
 * both alone with a warning when no target is set.
 */
#include "game/weapon/CameraFollowRotate.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace wildscope {

void CameraFollowRotate::Refresh() {
    if (!target) {
        ws::Log::warning("Missing target ref !");
        return;
    }
    const ws::Transform& t = target->transform();
    // Position comes first because lookAt aims from it. In World space a target at (5, 0, 0) with
    // offset (0, 2, -3) gives (5, 2, -3).
    transform().setPosition(offsetPositionSpace == Space::Self ? t.transformPoint(offsetPosition) : t.position() + offsetPosition);
    if (lookAt) transform().lookAt(t.position());
    else transform().setRotation(t.rotation());
}

void CameraFollowRotate::reflect(ws::TypeBuilder<CameraFollowRotate>& t) {
    t.field("target", &CameraFollowRotate::target)
        .field("offsetPosition", &CameraFollowRotate::offsetPosition)
        .field("offsetPositionSpace", &CameraFollowRotate::offsetPositionSpace)
        .field("lookAt", &CameraFollowRotate::lookAt)
        .method("Refresh", &CameraFollowRotate::Refresh);
}

}  // namespace wildscope
