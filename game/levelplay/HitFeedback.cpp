/*
 * Shows the two HUD marks and hides them when their deadlines pass. The static hit and kill
 * forward to the registered instance, ShowHit and ShowKill set a deadline in unscaled time, and
 * onFrame compares it with the same clock.
 */
#include "game/levelplay/HitFeedback.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/scene/Time.h"
#include "game/extras/EffectsManager.h"

namespace wildscope {

namespace {
constexpr int kKillEffect = 0;

// Calls setActive only on a real change of state, and ignores an unassigned object.
void show(ws::Ref<ws::SceneObject>& o, bool on) {
    if (ws::SceneObject* p = o.getOrNull(); p && p->activeSelf() != on) p->setActive(on);
}
}  // namespace

std::string HitFeedback::pointsLine(int points) { return points > 0 ? "+" + std::to_string(points) : ""; }

void HitFeedback::onCreate() {
    instance = ws::Ref<HitFeedback>(this);
    show(hitMarker, false);
    show(killConfirm, false);
}

void HitFeedback::ShowHit() {
    // A new hit moves the deadline instead of adding to it: with 0.35 s, hits at 10.0 and 10.2
    // hide the marker at 10.55.
    m_hitUntil = ws::Time::unscaledTime() + hitSeconds;
    show(hitMarker, true);
}

void HitFeedback::ShowKill(int points) {
    if (ws::Text* t = killPoints.getOrNull()) t->text = pointsLine(points);
    m_killUntil = ws::Time::unscaledTime() + killSeconds;
    show(killConfirm, true);
}

void HitFeedback::hit() {
    if (HitFeedback* h = instance.getOrNull()) h->ShowHit();
}

// The confirmation and the effect are independent, so either works without the other.
void HitFeedback::kill(int points, ws::Vec3 at) {
    if (HitFeedback* h = instance.getOrNull()) h->ShowKill(points);
    if (EffectsManager* fx = EffectsManager::Instance()) fx->PlayEffect(kKillEffect, at + ws::Vec3{0, 1.5f, 0});
}

void HitFeedback::onFrame() {
    const float now = ws::Time::unscaledTime();
    // A negative deadline means nothing is pending, so the marker is hidden once per showing.
    if (m_hitUntil >= 0 && now >= m_hitUntil) {
        m_hitUntil = -1;
        show(hitMarker, false);
    }
    if (m_killUntil >= 0 && now >= m_killUntil) {
        m_killUntil = -1;
        show(killConfirm, false);
    }
}

void HitFeedback::reflect(ws::TypeBuilder<HitFeedback>& t) {
    t.field("hitMarker", &HitFeedback::hitMarker)
        .field("killConfirm", &HitFeedback::killConfirm)
        .field("killPoints", &HitFeedback::killPoints)
        .field("hitSeconds", &HitFeedback::hitSeconds)
        .field("killSeconds", &HitFeedback::killSeconds)
        .method("ShowHit", &HitFeedback::ShowHit)
        .method("ShowKill", &HitFeedback::ShowKill);
}

}  // namespace wildscope
