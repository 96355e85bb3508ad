/*
 * Each frame takes the target through settling, standing and knocked over, told apart by hited and
 * m_settleUntil. timeTemp marks the moment of the fall, from which the reset is timed.
 */
#include "game/animals/DummyTarget.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"

namespace wildscope {

void DummyTarget::takeRestPose() {
    positionTemp = Target->transform().position();
    rotationTemp = Target->transform().rotation();
}

void DummyTarget::onStart() {
    if (Target) takeRestPose();
    timeTemp = ws::Time::time();
    m_settleUntil = timeTemp + kSettleSeconds;
}

void DummyTarget::onFrame() {
    if (!Target) return;
    ws::Transform& t = Target->transform();
    const float now = ws::Time::time();
    // Has to come before the angle test: with the pose just taken the angle is about 0, so
    // settling cannot count as a fall.
    if (!hited && now < m_settleUntil) takeRestPose();
    if (!hited && ws::angleBetween(t.rotation(), rotationTemp) > kKnockedDegrees) {
        hited = true;
        timeTemp = now;
    }
    // At time scale 1 a fall at time 12 is undone after 17; at scale 0.5 the wait is 2.5.
    if (hited && now > timeTemp + 5 * ws::Time::timeScale()) {
        t.setPositionAndRotation(positionTemp, rotationTemp);
        // Stood up again at rest: it must not carry on with the fall's speed.
        if (ws::Rigidbody* rb = Target->getComponent<ws::Rigidbody>()) {
            rb->setVelocity({});
            rb->setAngularVelocity({});
        }
        hited = false;
        m_settleUntil = now + kSettleSeconds;
    }
}

void DummyTarget::reflect(ws::TypeBuilder<DummyTarget>& t) {
    t.field("Target", &DummyTarget::Target)
        .field("positionTemp", &DummyTarget::positionTemp)
        .field("rotationTemp", &DummyTarget::rotationTemp)
        .field("timeTemp", &DummyTarget::timeTemp)
        .field("hited", &DummyTarget::hited);
}

}  // namespace wildscope
