/*
 * Spins a wheel by giving its rigid body a speed and lets the hinge motor, aimed at zero speed,
 * brake it. onPhysicsStep waits until the wheel is nearly still, pushes it off a segment edge if a
 * pointer rests too close to one, and one step later stops it and reports the segment under the
 * first pointer. m_turning covers the time from spinAt to that report, and m_nudging marks the
 * last step in between.
 */
#include "game/prizewheel/PrizeWheel.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiEventCodec.h"

namespace wildscope {

namespace {
constexpr float kRestSpeed = 0.5f;  // degrees per second

float wrap(float a, float period) {
    // fmod keeps the sign of its input: -30 with a period of 360 stays -30 and is lifted to 330.
    float r = std::fmod(a, period);
    return r < 0 ? r + period : r;
}
}  // namespace

ws::Rigidbody2D& PrizeWheel::body() const {
    auto* rb = object().getComponent<ws::Rigidbody2D>();
    if (!rb) throw ws::MissingReferenceError("PrizeWheel '" + object().name() + "' needs a Rigidbody2D");
    return *rb;
}

ws::HingeJoint2D& PrizeWheel::hinge() const {
    auto* h = object().getComponent<ws::HingeJoint2D>();
    if (!h) throw ws::MissingReferenceError("PrizeWheel '" + object().name() + "' needs a HingeJoint2D");
    return *h;
}

void PrizeWheel::onCreate() {
    // Off until the first spin: otherwise the pointers would pay for the wheel as it was laid out.
    re_offcollider();
}

void PrizeWheel::re_offcollider() {
    for (auto& s : segments)
        if (s) s->setEnabled(false);
}

void PrizeWheel::re_oncollider() {
    for (auto& s : segments)
        if (s) s->setEnabled(true);
}

float PrizeWheel::angle() const { return pose2DOf(object()).angle; }

void PrizeWheel::brake(bool on) {
    ws::Rigidbody2D& rb = body();
    float inertia = 0;
    if (ws::PhysicsModule* m = rb.serverModule()) inertia = m->server2D().bodyInertia(rb.serverId());
    // Torque is inertia times angular acceleration in radians, so the wheel slows at
    // brakeDeceleration whatever its mass. Without a physics module the inertia, and so the
    // torque, is 0.
    hinge().setMotor(on, 0.0f, inertia * brakeDeceleration * ws::math::kDeg2Rad);
}

void PrizeWheel::Spin() {
    if (m_turning) return;
    spinAt(ws::Random::range(minSpinSpeed, maxSpinSpeed));
}

void PrizeWheel::spinAt(float speed) {
    m_turning = true;
    m_nudging = false;
    // The brake is on from the first moment, so a spin lasts about speed / brakeDeceleration
    // seconds: 300 at 100 takes some 3 seconds.
    brake(true);
    body().setAngularVelocity(-speed);
}

float PrizeWheel::pointerAngleOnWheel(const ws::SceneObject& pointer) const {
    const ws::Vec2 c = pose2DOf(object()).position;
    const ws::Vec2 p = pose2DOf(pointer).position;
    // Expressed in the wheel's own frame: a pointer at 90 degrees over a wheel turned by 30 is at
    // 60 on the wheel.
    return std::atan2(p.y - c.y, p.x - c.x) * ws::math::kRad2Deg - angle();
}

int PrizeWheel::segmentUnder(const ws::SceneObject& pointer) const {
    const float at = pointerAngleOnWheel(pointer);
    // Stays -1 when no segment is set; on a tie the earlier segment wins.
    int best = -1;
    float bestGap = 1e9f;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (!segments[i]) continue;
        // Shortest signed difference, from -180 up to 180: a pointer at 350 and a segment at 10
        // are 20 apart, not 340.
        const float d = wrap(at - segments[i]->transform().localEulerAngles().z + 180.0f, 360.0f) - 180.0f;
        if (std::abs(d) < bestGap) {
            bestGap = std::abs(d);
            best = int(i);
        }
    }
    return best;
}

// Returns the degrees to turn the wheel so that a pointer clears the nearest edge, or 0. It
// assumes equally wide segments centred on their own angles, and the first pointer that is too
// close decides.
float PrizeWheel::pegNudge() const {
    if (segments.empty() || !segments[0]) return 0;
    const float width = 360.0f / float(segments.size());
    const float firstEdge = segments[0]->transform().localEulerAngles().z - width / 2;
    for (const auto& p : pointers) {
        if (!p) continue;
        // Distance past the last edge. With 8 segments the width is 45; at a clearance of 3, d = 1
        // gives -2.5 and leaves the pointer at 3.5, while d = 44 gives 2.5 and leaves it at 41.5.
        const float d = wrap(pointerAngleOnWheel(*p) - firstEdge, width);
        // Turning the wheel by x moves the pointer by -x over it.
        if (d < pegClearance) return -(pegClearance - d) - 0.5f;
        if (d > width - pegClearance) return (d - (width - pegClearance)) + 0.5f;
    }
    return 0;
}

void PrizeWheel::onPhysicsStep() {
    if (!m_turning) return;
    ws::Rigidbody2D& rb = body();
    if (m_nudging) {
        // The peg's push lasted one step; the brake holds the wheel from here.
        rb.setAngularVelocity(0);
        brake(true);
        m_nudging = false;
        // Cleared before the event is raised, so a listener can call Spin again at once.
        m_turning = false;
        if (!pointers.empty() && pointers[0]) onStopped.invoke(ws::Value(segmentUnder(*pointers[0])));
        return;
    }
    if (std::abs(rb.angularVelocity()) > kRestSpeed) return;
    const float nudge = pegNudge();
    // Set even when no nudge is needed, so the next step finishes the spin either way.
    m_nudging = true;
    if (nudge == 0) return;
    // With the brake on, the motor would work against the push.
    brake(false);
    // Speed that covers the nudge in one step: 2.5 degrees at a 0.02 s step is 125 degrees per
    // second.
    rb.setAngularVelocity(nudge / ws::Time::fixedDeltaTime());
}

// re_oncollider must keep this registered name, because MiniGameController schedules it by that
// string.
void PrizeWheel::reflect(ws::TypeBuilder<PrizeWheel>& t) {
    t.field("segments", &PrizeWheel::segments)
        .field("pointers", &PrizeWheel::pointers)
        .field("minSpinSpeed", &PrizeWheel::minSpinSpeed)
        .field("maxSpinSpeed", &PrizeWheel::maxSpinSpeed)
        .field("brakeDeceleration", &PrizeWheel::brakeDeceleration)
        .field("pegClearance", &PrizeWheel::pegClearance)
        .field("onStopped", &PrizeWheel::onStopped)
        .method("Spin", &PrizeWheel::Spin)
        .method("re_offcollider", &PrizeWheel::re_offcollider)
        .method("re_oncollider", &PrizeWheel::re_oncollider);
}

}  // namespace wildscope
