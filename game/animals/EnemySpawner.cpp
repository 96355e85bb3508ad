/*
 * Each frame passes a chain of gates: the area must be active, the chosen template valid, the
 * living count below MaxObject and TimeSpawn elapsed. Then one animal is created and the next
 * template drawn. spawnList supplies the living count, and m_players caches the tag search for the
 * distance test.
 */
#include "game/animals/EnemySpawner.h"

#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace wildscope {

int spawnOffset(float extent) {
    // The cast cuts the fraction: extent 9 gives half 4 and offsets -4 to 3, while 1.5 gives half
    // 0 and no offset.
    const int half = int(extent / 2);
    return half > 0 ? ws::Random::range(-half, half) : 0;
}

void EnemySpawner::onStart() {
    indexSpawn = ws::Random::range(0, int(Objectman.size()));
    timetemp = ws::Time::time();
}

std::vector<ws::SceneObject*> EnemySpawner::playersNow() {
    // A walk of the whole scene a frame per spawner costs more than the herds it keeps: the players
    // are looked up again only when one of them went away or out of play.
    std::vector<ws::SceneObject*> now;
    for (const auto& p : m_players) {
        ws::SceneObject* o = p.getOrNull();
        // One stale entry discards the whole list, which forces a fresh search below; an empty
        // cache does the same.
        if (!o || !o->activeInHierarchy() || !o->compareTag(PlayerTag)) {
            now.clear();
            break;
        }
        now.push_back(o);
    }
    if (now.empty()) {
        now = ws::findObjectsWithTag(PlayerTag);
        m_players.assign(now.begin(), now.end());
    }
    return now;
}

void EnemySpawner::onFrame() {
    const ws::Vec3 scale = transform().localScale();
    const ws::Vec3 here = transform().position();
    // With PlayerEnter false the area is active wherever the player is; otherwise a player must be
    // closer than scale.x.
    OnActive = !PlayerEnter;
    if (!OnActive)
        for (ws::SceneObject* p : playersNow())
            if ((p->transform().position() - here).length() < scale.x) OnActive = true;
    if (!OnActive) return;
    ObjectsNumber = 0;
    // An empty reference adds 0, so an animal that is gone frees a place under the cap.
    for (const auto& o : spawnList) ObjectsNumber += bool(o);
    if (indexSpawn < 0 || indexSpawn >= int(Objectman.size()) || !Objectman[size_t(indexSpawn)]) return;
    if (ObjectsNumber >= MaxObject || ws::Time::time() <= timetemp + TimeSpawn) return;
    timetemp = ws::Time::time();
    ws::Vec3 p = here + ws::Vec3{float(spawnOffset(scale.x)), 0, float(spawnOffset(scale.z))};
    ws::RaycastHit hit;
    // If nothing is hit within 1000 below, the animal appears at the spawner's own height.
    if (ws::Physics::raycast(p, {0, -1, 0}, hit, 1000)) p = hit.point;
    if (ws::SceneObject* o = ws::instantiate(*Objectman[size_t(indexSpawn)], p, ws::Quat::identity())) spawnList.emplace_back(o);
    indexSpawn = ws::Random::range(0, int(Objectman.size()));
}

void EnemySpawner::reflect(ws::TypeBuilder<EnemySpawner>& t) {
    t.field("Objectman", &EnemySpawner::Objectman)
        .field("TimeSpawn", &EnemySpawner::TimeSpawn)
        .field("MaxObject", &EnemySpawner::MaxObject)
        .field("PlayerTag", &EnemySpawner::PlayerTag)
        .field("PlayerEnter", &EnemySpawner::PlayerEnter)
        .field("timetemp", &EnemySpawner::timetemp)
        .field("indexSpawn", &EnemySpawner::indexSpawn)
        .field("OnActive", &EnemySpawner::OnActive)
        .field("ObjectsNumber", &EnemySpawner::ObjectsNumber);
}

}  // namespace wildscope
