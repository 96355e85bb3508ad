/*
 * Classifies what lies ahead of an object by the nearest collider its forward ray strikes, and
 * lets a followed bullet react to it. receiverOf makes the distinction between target and scenery,
 * lookAhead adds the ray, and slowAhead acts on the answer. As only the nearest hit counts,
 * scenery in front of a target hides it.
 */
#include "game/actioncam/RayTarget.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/bulletDetector.h"
#include "game/actioncam/follow.h"

namespace wildscope {

AS_BulletHiter* receiverOf(const ws::RaycastHit& hit) {
    ws::Collider* c = hit.collider.getOrNull();
    // Parents are not searched: a collider on a child object without its own receiver counts as
    // scenery.
    return c ? c->object().getComponent<AS_BulletHiter>() : nullptr;
}

RaySight lookAhead(const ws::Component& from, float length, ws::RaycastHit* hit, std::uint32_t mask) {
    ws::RaycastHit h;
    const ws::Transform& t = from.transform();
    if (!ws::Physics::raycast(t.position(), t.forward(), h, length, mask) || !h.collider) return RaySight::Nothing;
    // The caller's hit is written only when something was struck; on Nothing it keeps its old
    // contents.
    if (hit) *hit = h;
    return receiverOf(h) ? RaySight::Target : RaySight::Scenery;
}

std::string hitName(const ws::RaycastHit& hit) {
    ws::Collider* c = hit.collider.getOrNull();
    return c ? c->objectName() : std::string("nothing");
}

RaySight slowAhead(const ws::Component& from, float length, float timeScale, const std::string& log) {
    constexpr float kSlowDuration = 400;
    ws::RaycastHit hit;
    const RaySight sight = lookAhead(from, length, &hit);
    if (sight == RaySight::Target) {
        ws::Log::info(log + hitName(hit));
        bulletDetector::instance->slowMotionNow(timeScale, kSlowDuration);
    } else if (sight == RaySight::Scenery) {
        // This only clears the flag; seeing a target or nothing leaves it as it was.
        follow::followChk = false;
    }
    return sight;
}

}  // namespace wildscope
