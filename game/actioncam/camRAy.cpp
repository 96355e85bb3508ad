/*
 * Casts one ray per frame and turns the answer into crosshair colour, crosshair animation and two
 * labels. Nothing hit, scenery and target each take their own way through onFrame, and only the
 * target way raises the shared follow::followChk. Each display part is optional and is checked
 * before use.
 */
#include "game/actioncam/camRAy.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/actioncam/RayTarget.h"
#include "game/actioncam/follow.h"

namespace wildscope {

namespace {
// Switches the label's whole object; a label that is not set is skipped.
void showText(const ws::Ref<ws::Text>& t, bool on) {
    if (t) t->object().setActive(on);
}
}

void camRAy::onFrame() {
    // The labels read the player's view: while its camera is off (a follow shot, the action
    // camera) they would float over another picture.
    if (const auto* view = object().getComponent<ws::Camera>(); view && !view->enabled()) {
        showText(showDistance, false);
        showText(BodyDetectiontext, false);
        // Leaving here also skips the ray, so the crosshair keeps its colour and this frame does
        // not raise followChk. An object without a Camera component carries on to the ray.
        return;
    }
    ws::RaycastHit hit;
    const RaySight sight = lookAhead(*this, kRayLength, &hit, kIgnoreWalkThru);
    if (sight == RaySight::Nothing) return;
    auto* animator = simpleAim ? simpleAim->object().getComponent<ws::Animator>() : nullptr;
    if (sight == RaySight::Scenery) {
        if (simpleAim) simpleAim->color = ws::Color::red();
        if (animator) animator->setEnabled(false);
        showText(showDistance, false);
        showText(BodyDetectiontext, false);
        return;
    }
    if (simpleAim) simpleAim->color = ws::Color::green();
    if (animator) animator->setEnabled(true);
    // The scenery and nothing branches do not write this flag here, so it is not a per-frame
    // reading of the ray.
    follow::followChk = true;
    const ws::SceneObject& struck = hit.collider->object();
    showText(BodyDetectiontext, true);
    if (BodyDetectiontext) BodyDetectiontext->text = struck.compareTag("Head") ? "HEAD" : "BODY";
    showText(showDistance, true);
    if (showDistance) {
        // Measured to the struck object's origin, not to the point the ray hit, then rounded to
        // the nearest whole number: 41.6 shows as "42M".
        const float d = ws::distance(struck.transform().position(), transform().position());
        showDistance->text = std::to_string(std::lround(d)) + "M";
    }
}

void camRAy::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    ws::Log::info("FirstDetected");
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void camRAy::reflect(ws::TypeBuilder<camRAy>& t) {
    t.field("simpleAim", &camRAy::simpleAim)
        .field("showDistance", &camRAy::showDistance)
        .field("BodyDetectiontext", &camRAy::BodyDetectiontext);
}

}  // namespace wildscope
