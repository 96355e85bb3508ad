/*
 * Damage lowers hp through one of two overloads: the one with a suffix calls Dead itself, the
 * other leaves hp at zero or below for onFrame to find. Dead counts the kill, swaps the body if it
 * can, then calls AfterDead, which turns the suffix into points and reports them. The distance is
 * kept in distancedamage because the score is worked out later than the hit.
 */
#include "game/animals/DamageManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"
#include "game/core/PlayerPrefManager.h"
#include "game/extras/ScoreManager.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/levelplay/HitFeedback.h"
#include "game/radar/MapMarker.h"

namespace wildscope {

void DamageManager::onStart() { isDead = false; }

void DamageManager::onFrame() {
    // Damage that chose no body ends here with a random one. Once counted, a death whose body
    // could not be swapped (no templates) is not scored again every frame.
    if (hp <= 0 && !isDead) Dead(ws::Random::range(0, int(deadbody.size())));
}

void DamageManager::ApplyDamage(int damage, ws::Vec3 /*velosity*/, float distance) {
    if (hp < 1) return;
    // Negating INT_MIN would overflow, so INT_MAX stands in for it. A damage of 30 takes hp from
    // 100 to 70.
    hp = PlayerPrefManager::addSaturating(hp, damage == INT_MIN ? INT_MAX : -damage);
    distancedamage = distance;
}

void DamageManager::ApplyDamage(int damage, ws::Vec3 velosity, float distance, int suffix) {
    if (hp < 1) return;
    // Has to run before the check: it sets both hp and the distance that Dead goes on to use.
    ApplyDamage(damage, velosity, distance);
    if (hp <= 0) Dead(suffix);
}

void DamageManager::Dead(int suffix) {
    if (!isDead) {
        // Raised before Complete_level, so the level check sees this kill.
        KilledAnimal = PlayerPrefManager::addSaturating(KilledAnimal, 1);
        if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->Complete_level();
        else ws::Log::error("DamageManager: no GamePlay_UI_Handler to count the kill for the level");
        isDead = true;
        // The dead leave the radar even while their body stays where it fell.
        if (auto* marker = object().getComponent<MapMarker>()) marker->isActive = false;
    }
    // A suffix outside the list or an empty slot leaves the animal in place, yet the kill is still
    // scored below.
    if (suffix >= 0 && suffix < int(deadbody.size()) && deadbody[size_t(suffix)]) {
        const ws::Transform& t = transform();
        ws::SceneObject* body = ws::instantiate(*deadbody[size_t(suffix)], t.position(), t.rotation());
        CopyTransformsRecurse(object(), *body);
        ws::destroy(body, kBodySeconds);
        ws::destroy(&object(), kAnimalSeconds);
        // Hides the animal at once, as its destruction waits kAnimalSeconds.
        object().setActive(false);
    }
    AfterDead(suffix);
}

void DamageManager::AfterDead(int suffix) {
    // Widened to long long so the product cannot overflow before the clamp: Score 10 gives 50 for
    // a head shot, while 500000000 gives 2500000000 and is cut to 2147483647.
    const long long points = suffix == kHeadShot ? 5LL * Score : Score;
    m_lastPoints = int(std::clamp(points, (long long)INT_MIN, (long long)INT_MAX));
    // The scene's score counter, when it has one; the HUD confirms what it counted.
    int scored = m_lastPoints;
    if (auto found = ws::Engine::current().findObjectsOfType<ScoreManager>(); !found.empty()) {
        found.front()->AddScore(m_lastPoints, distancedamage);
        scored = found.front()->scorePlus;
    }
    HitFeedback::kill(scored, transform().position());
}

// The parent is posed before its children, since moving it afterwards would carry them along. The
// first source child with the same name wins; a child without a match is not posed.
void DamageManager::CopyTransformsRecurse(const ws::SceneObject& src, ws::SceneObject& dst) {
    dst.transform().setPosition(src.transform().position());
    dst.transform().setRotation(src.transform().rotation());
    for (const auto& c : dst.children()) {
        for (const auto& s : src.children()) {
            if (s->name() == c->name()) {
                CopyTransformsRecurse(*s, *c);
                break;
            }
        }
    }
}

void DamageManager::reflect(ws::TypeBuilder<DamageManager>& t) {
    t.field("deadbody", &DamageManager::deadbody)
        .field("hitsound", &DamageManager::hitsound)
        .field("hp", &DamageManager::hp)
        .field("Score", &DamageManager::Score)
        .field("distancedamage", &DamageManager::distancedamage)
        .field("isDead", &DamageManager::isDead)
        .method("Dead", &DamageManager::Dead)
        .method("AfterDead", &DamageManager::AfterDead);
}

}  // namespace wildscope
