/*
 * Moves the object part of the way to its wanted place after the frame's updates, then turns it
 * towards the target.
 */
#include "game/weapon/SmoothFollow.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace wildscope {

void SmoothFollow::onLateFrame() {
    const ws::SceneObject* t = target ? target.getOrNull() : object().parent();
    if (!t) return;
    const ws::Transform& tt = t->transform();
    // Height is added along world up, so a tilted target does not swing the camera sideways.
    const ws::Vec3 wanted = tt.position() - tt.forward() * distance + ws::Vec3{0, height, 0};
    // Real time: the follow runs in deep slow motion and must still keep up.
    const float k = damping * ws::Time::unscaledDeltaTime();
    // At damping 6 and 60 frames a second, k is 0.1: a tenth of the gap per frame.
    transform().setPosition(ws::lerp(transform().position(), wanted, k));
    transform().lookAt(tt.position());
}

void SmoothFollow::reflect(ws::TypeBuilder<SmoothFollow>& t) {
    t.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("damping", &SmoothFollow::damping);
}

}  // namespace wildscope
