/*
 * Compares the crosshair's colour with the gun's lock colour on each frame and acts only on a
 * change: it shows or hides both objects and notes the time. While the lock lasts, that time
 * drives the scale of the brackets.
 */
#include "game/levelplay/LockIndicator.h"

#include <cmath>
#include <numbers>

#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/weapon/Gun.h"

namespace wildscope {

// With depth 0.14 and rate 2.5 the scale is 1.14 at 0 s, 1 at 0.2 s and 1.14 again at 0.4 s.
float LockIndicator::pulseAt(float t) const {
    // Closing in: from open (1 + depth) towards the crosshair and back, once per pulse.
    return 1 + pulseDepth * 0.5f * (1 + std::cos(2 * std::numbers::pi_v<float> * pulseRate * t));
}

void LockIndicator::onStart() {
    // Read once, so a changed setting counts from the next start.
    m_enabled = ws::Settings::getInt(kSettingKey, 0) != 0;
    showLock(false);
}

void LockIndicator::showLock(bool on) {
    for (ws::Ref<ws::SceneObject>* o : {&brackets, &lockLabel})
        if (ws::SceneObject* p = o->getOrNull(); p && p->activeSelf() != on) p->setActive(on);
}

void LockIndicator::onFrame() {
    const ws::Image* aim = crosshair.getOrNull();
    const bool locked = m_enabled && aim && Gun::lockedColour(aim->color);
    if (locked != m_locked) {
        m_locked = locked;
        // Restarting the clock makes each lock begin with the brackets fully open.
        m_lockedSince = ws::Time::unscaledTime();
        showLock(locked);
    }
    if (!locked) return;
    // Real time: a locked shot runs in slow motion and the pulse must keep moving.
    const float s = pulseAt(ws::Time::unscaledTime() - m_lockedSince);
    if (ws::SceneObject* b = brackets.getOrNull()) b->transform().setLocalScale({s, s, 1});
}

void LockIndicator::reflect(ws::TypeBuilder<LockIndicator>& t) {
    t.field("crosshair", &LockIndicator::crosshair)
        .field("brackets", &LockIndicator::brackets)
        .field("lockLabel", &LockIndicator::lockLabel)
        .field("pulseRate", &LockIndicator::pulseRate)
        .field("pulseDepth", &LockIndicator::pulseDepth);
}

}  // namespace wildscope
