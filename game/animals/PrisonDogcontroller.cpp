/*
 * Runs the chase and attack loop of a guard animal from its frame update. Each frame measures the
 * distance to the player, steers the agent, turns the body within reach and counts towards the
 * next attack. An attack schedules two delayed calls by name, which open and close the bite
 * collider and bring the bark back.
 */
#include "game/animals/PrisonDogcontroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace wildscope {

void PrisonDogcontroller::onStart() {
    navAgent = object().getComponent<ws::NavMeshAgent>();
    audio = object().getComponent<ws::AudioSource>();
    animator = object().getComponent<ws::Animator>();
}

void PrisonDogcontroller::onFrame() {
    const float dt = ws::Time::deltaTime();
    // Looked up again only when the player went away: a scene walk each frame costs the
    // whole animal frame.
    if (!Target || !Target->activeInHierarchy()) Target = ws::findWithTag("Player");
    // A straight line distance, height included. With no target it keeps its last value, but the
    // branch that reads it is then skipped.
    if (Target) distance = (Target->transform().position() - transform().position()).length();
    if (dead) {
        // The enabled test makes this run once after death, and the agent is stopped before it is
        // switched off.
        if (navAgent && navAgent->enabled()) {
            navAgent->stop();
            navAgent->setEnabled(false);
        }
    } else if (Target) {
        if (distance < max_followdistance && navAgent) {
            if (!navAgent->enabled()) navAgent->setEnabled(true);
            navAgent->stoppingDistance = navstopdistance;
            navAgent->setDestination(Target->transform().position());
            if (animator && navAgent->speed > 0) animator->setFloat("speed", navAgent->velocity().length() / navAgent->speed);
        }
        // Reach is the agent's own stopping distance, copied from navstopdistance above, so the
        // animal attacks from where its path ends.
        canPunch = navAgent && distance <= navAgent->stoppingDistance;
        if (canPunch) {
            ws::Vec3 to = Target->transform().position() - transform().position();
            ws::Vec3 e = transform().eulerAngles();
            // Standing on the same spot gives no direction to turn to, so the yaw is then left
            // alone.
            if (std::abs(to.x) + std::abs(to.z) > 1e-5f) {
                // Yaw 0 looks along +z, hence x before z: a player straight along +x gives 90
                // degrees.
                const float want = std::atan2(to.x, to.z) * ws::math::kRad2Deg;
                // Closes a share of the remaining angle: a tenth at 60 frames a second. The cap at
                // 1 prevents overshooting on a long frame.
                e.y = ws::math::lerpAngle(e.y, want, std::min(1.0f, 6 * dt));
                transform().setEulerAngles(e);
            }
        }
        if (!canPunch) {
            punch = false;
        } else if (rate > punchRate) {
            rate = 0;
            punch = true;
        } else {
            // Counts only within reach and is kept when the player steps out, so coming back
            // resumes the wait.
            rate += dt;
        }
        if (punch) {
            punch = false;
            if (audio) {
                audio->clip = nullptr;
                audio->loop = false;
                audio->stop();
            }
            if (animator) animator->setTrigger("Attack");
            // The bite is open from 0.5 to 1.5 seconds after the trigger. Both names must match
            // the strings registered in reflect.
            invokeLater("re_offcollider", 1.5f);
            invokeLater("re_oncollider", 0.5f);
            if (audio && attacksound) audio->playOneShot(attacksound.getOrNull(), 0.6f);
        }
    }
    const float yaw = transform().eulerAngles().y;
    // The change of yaw since the previous frame, taken after the turning above.
    m_Yaw = yaw - YPrevAngle;
    YPrevAngle = yaw;
}

void PrisonDogcontroller::re_oncollider() {
    if (enemycol) enemycol->setEnabled(true);
}

void PrisonDogcontroller::re_offcollider() {
    if (enemycol) enemycol->setEnabled(false);
    if (audio) {
        // The attack cleared the looping clip, so the bark has to be set and started again.
        audio->clip = barksound;
        audio->loop = true;
        audio->play();
    }
}

void PrisonDogcontroller::reflect(ws::TypeBuilder<PrisonDogcontroller>& t) {
    t.field("animator", &PrisonDogcontroller::animator)
        .field("navAgent", &PrisonDogcontroller::navAgent)
        .field("audio", &PrisonDogcontroller::audio)
        .field("distance", &PrisonDogcontroller::distance)
        .field("Target", &PrisonDogcontroller::Target)
        .field("dead", &PrisonDogcontroller::dead)
        .field("navstopdistance", &PrisonDogcontroller::navstopdistance)
        .field("canPunch", &PrisonDogcontroller::canPunch)
        .field("punch", &PrisonDogcontroller::punch)
        .field("punchRate", &PrisonDogcontroller::punchRate)
        .field("rate", &PrisonDogcontroller::rate)
        .field("YPrevAngle", &PrisonDogcontroller::YPrevAngle)
        .field("max_followdistance", &PrisonDogcontroller::max_followdistance)
        .field("enemycol", &PrisonDogcontroller::enemycol)
        .field("barksound", &PrisonDogcontroller::barksound)
        .field("runningsound", &PrisonDogcontroller::runningsound)
        .field("attacksound", &PrisonDogcontroller::attacksound)
        .method("re_oncollider", &PrisonDogcontroller::re_oncollider)
        .method("re_offcollider", &PrisonDogcontroller::re_offcollider);
}

}  // namespace wildscope
