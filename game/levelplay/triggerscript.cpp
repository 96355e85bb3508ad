/*
 * Turns a collider entering the trigger into actions chosen by words found in the component's own
 * object name. The engine callback passes the entering object to entered(), which checks its tag
 * and then runs a chain of independent tests, so one name can start several actions in source
 * order. Animator actions go through enableAnimator(), while the bridge drop is scheduled and
 * finishes later in bridgeRigidBody1(). No flag records a firing, so a trigger that stays active
 * acts again on the next entry.
 */
#include "game/levelplay/triggerscript.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace wildscope {

namespace {
constexpr float kBridgeFallDelay = 0.2f;
}  // namespace

void triggerscript::onTriggerEnter(ws::Collider& other) { entered(other.object()); }

// `field` serves just the log text. A missing Animator is logged and skipped, so the caller's
// remaining actions still run.
void triggerscript::enableAnimator(const ws::Ref<ws::SceneObject>& on, const char* field) {
    ws::Animator* a = on->getComponentInParent<ws::Animator>();
    if (!a) {
        ws::Log::error(std::string("triggerscript: no Animator on ") + field + " or its parents");
        return;
    }
    a->setEnabled(true);
}

void triggerscript::entered(const ws::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    // Copied: hiding this object below must not change the name being tested.
    const std::string name = objectName();
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("default")) {
        coinAudio->play();
        Hitparticle->setActive(true);
        object().setActive(false);
    }
    if (has("Circle")) {
        checkpointClip->play();
        Hitparticle1->setActive(true);
        object().setActive(false);
    }
    // The method is named by a string that matches its entry in reflect(), so a rename has to
    // change both.
    if (has("bridge_stick-triiger")) invokeLater("bridgeRigidBody1", kBridgeFallDelay);
    if (has("bridgeAnimator")) enableAnimator(bridgeAnimator, "bridgeAnimator");
    if (has("GoDownPlank")) enableAnimator(downPlank, "downPlank");
    if (has("GoUpPlank")) {
        enableAnimator(downPlank, "downPlank");
        enableAnimator(upPlank, "upPlank");
    }
    if (has("OffsetTrue")) object().setActive(false);
    if (has("OffsetFalse")) object().setActive(false);
    if (has("WaterColorQuad")) ws::Log::info("Hahahaha");
    if (has("fireopener"))
        for (const auto& f : fireOpeners) f->setActive(true);
}

void triggerscript::bridgeRigidBody1() {
    ws::Rigidbody* body = object().getComponentInParent<ws::Rigidbody>();
    if (!body) {
        ws::Log::error("triggerscript: no Rigidbody on '" + objectName() + "' or its parents to let fall");
        return;
    }
    // A kinematic body ignores gravity, so the fall needs both settings.
    body->setUseGravity(true);
    body->setKinematic(false);
}

void triggerscript::reflect(ws::TypeBuilder<triggerscript>& t) {
    using T = triggerscript;
    t.field("bridgeAnimator", &T::bridgeAnimator)
        .field("downPlank", &T::downPlank)
        .field("upPlank", &T::upPlank)
        .field("Hitparticle", &T::Hitparticle)
        .field("Hitparticle1", &T::Hitparticle1)
        .field("coinAudio", &T::coinAudio)
        .field("checkpointClip", &T::checkpointClip)
        .field("fireOpeners", &T::fireOpeners)
        .field("rotatingPlane", &T::rotatingPlane)
        .field("mainCamera", &T::mainCamera)
        .method("bridgeRigidBody1", &T::bridgeRigidBody1);
}

}  // namespace wildscope
