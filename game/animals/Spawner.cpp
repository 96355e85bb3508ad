/*
 * Spawns copies of a template on a timer while the scene holds too few objects with its tag. The
 * count covers the whole scene, so spawners whose templates share a tag also share the limit. The
 * ground helpers are static and keep no state.
 */
#include "game/animals/Spawner.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/terrain/Terrain.h"

namespace wildscope {

void Spawner::onStart() {
    if (auto* r = object().getComponent<ws::Renderer>()) r->setEnabled(false);
    timetemp = ws::Time::time();
}

void Spawner::onFrame() {
    if (!Objectman) return;
    // Counting the tagged objects walks the whole scene: only once the clock allows a spawn, and
    // while the den is full, once a second.
    const float now = ws::Time::time();
    // Two clocks must agree: timeSpawn since the last spawn, and the pause after a full count. A
    // place freed long after the last spawn is filled at the next count.
    if (now <= timetemp + timeSpawn || now < m_nextCount) return;
    const int count = int(ws::findObjectsWithTag(Objectman->tag()).size());
    // With enemyCount at its default of 0 this holds for any count, so nothing spawns.
    if (count >= enemyCount) {
        m_nextCount = now + 1;
        return;
    }
    timetemp = ws::Time::time();
    const int rx = radiun > 0 ? ws::Random::range(-radiun, radiun) : 0;
    const int rz = radiun > 0 ? ws::Random::range(-radiun, radiun) : 0;
    const ws::Vec3 here = transform().position();
    const ws::Vec3 p = here + ws::Vec3{float(rx), here.y, float(rz)};
    ws::instantiate(*Objectman, TerrainFloor(p), ws::Quat::identity());
}

ws::RaycastHit Spawner::PositionOnTerrain(ws::Vec3 position) {
    ws::RaycastHit result;
    result.point = position;
    if (!ws::Terrain::find()) {
        ws::Log::info("No Terrain");
        return result;
    }
    ws::RaycastHit hit;
    // Casting into a separate hit keeps the fallback point when the ray misses.
    if (ws::Physics::raycast(position, {0, -1, 0}, hit)) result = hit;
    return result;
}

ws::Vec3 Spawner::TerrainFloor(ws::Vec3 position) {
    const ws::RaycastHit h = PositionOnTerrain(position + ws::Vec3{0, 100, 0});
    // Ground at height 12 gives 13; x and z pass through unchanged.
    return {position.x, h.point.y + 1, position.z};
}

void Spawner::reflect(ws::TypeBuilder<Spawner>& t) {
    t.field("Objectman", &Spawner::Objectman)
        .field("timetemp", &Spawner::timetemp)
        .field("timeSpawn", &Spawner::timeSpawn)
        .field("enemyCount", &Spawner::enemyCount)
        .field("radiun", &Spawner::radiun);
}

}  // namespace wildscope
