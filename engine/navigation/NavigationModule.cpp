/*
 * Ties the navigation server to the scene's life and to the frame. A bake gathers terrain and
 * obstacle triangles, hands them to the server and remembers the terrains for later height
 * lookups; unloading the scene undoes this so that the next one bakes afresh. Each frame the
 * registered agents are visited before and after one crowd step. Agents are held as raw pointers,
 * so they have to be removed before they die.
 */
#include "engine/navigation/NavigationModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NullNavigation.h"
#include "engine/terrain/Terrain.h"

namespace ws {

// An empty server is replaced by the null one, which is why the other methods use m_server
// unchecked.
NavigationModule::NavigationModule(std::unique_ptr<NavigationServer> server, std::string cacheFolder,
                                   std::string shippedFolder)
    : m_server(server ? std::move(server) : createNullNavigation()),
      m_cacheFolder(std::move(cacheFolder)),
      m_shippedFolder(std::move(shippedFolder)) {}

NavigationModule::~NavigationModule() {
    // Agents may outlive the module at shutdown; they must not call back into it.
    for (NavMeshAgent* a : m_agents) a->detach();
}

NavigationModule* NavigationModule::current() {
    if (!Engine::hasCurrent()) return nullptr;
    auto* m = Engine::current().module<NavigationModule>();
    // Static, so the error is logged once per process, not once per engine.
    static bool warned = false;
    if (!m && !warned) {
        Log::error("Navigation: no navigation module is installed");
        warned = true;
    }
    return m;
}

NavBakeInputs NavigationModule::collectInputs() const {
    NavBakeInputs in;
    if (!m_engine) return in;
    m_engine->forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Terrain* t : o.getComponents<Terrain>()) {
            if (!t->enabled() || !t->walkable) continue;
            const HeightMap& map = t->heightMap();
            // Samples much closer than the voxels only slow the bake down.
            float spacing = std::min(map.spacingX(), map.spacingZ());
            // Keeps samples about two cells apart: cell size 0.3 and spacing 0.25 give 0.6 / 0.25
            // = 2.4, so step 2. Coarser terrain would give 0, hence the minimum of 1.
            int step = std::max(1, int(std::floor(m_settings.cellSize * 2 / spacing)));
            TerrainMesh mesh = map.buildMesh(step, true);
            in.addMesh(mesh.positions, mesh.indices, true);
        }
        for (NavMeshObstacle* ob : o.getComponents<NavMeshObstacle>())
            if (ob->enabled()) ob->addTo(in);
    });
    return in;
}

NavBakeResult NavigationModule::bakeScene() {
    // Set before the outcome is known, so an empty or failed bake also counts and ensureBaked does
    // not repeat it until the scene unloads.
    m_baked = true;
    m_terrains.clear();
    if (m_engine)
        m_engine->forEachObject([&](SceneObject& o) {
            if (o.activeInHierarchy())
                for (Terrain* t : o.getComponents<Terrain>()) m_terrains.emplace_back(t);
        });
    NavBakeInputs in = collectInputs();
    // Obstacles alone produce triangles but no walkable flag, so they count as nothing to walk on
    // too.
    if (in.triangleCount() == 0 || std::none_of(in.walkable.begin(), in.walkable.end(), [](uint8_t w) { return w != 0; })) {
        // Nothing to walk on (menus, empty scenes): no mesh, agents stay put.
        m_server->dropMesh();
        m_lastBake = {};
        return m_lastBake;
    }
    m_lastBake = m_server->bake(in, m_settings, m_cacheFolder, m_shippedFolder);
    return m_lastBake;
}

void NavigationModule::ensureBaked() {
    if (!m_baked) bakeScene();
}

void NavigationModule::sceneUnloading(Scene&) {
    m_baked = false;
    m_terrains.clear();
    m_server->dropMesh();
}

const Terrain* NavigationModule::terrainAt(Vec3 p) const {
    // The list dates from the bake, so each terrain is checked again for being alive, enabled and
    // active. Where terrains overlap, the first one found wins.
    for (const Ref<Terrain>& t : m_terrains)
        if (t && t->enabled() && t->object().activeInHierarchy() && t->contains(p)) return t.getOrNull();
    return nullptr;
}

void NavigationModule::animate(float delta, float) {
    // All agents finish beforeStep before the crowd moves, so one update sees everyone's current
    // settings. Neither loop tolerates agents being added or removed while it runs, as that would
    // invalidate the iteration.
    for (NavMeshAgent* a : m_agents) a->beforeStep(*m_server);
    m_server->update(delta);
    for (NavMeshAgent* a : m_agents) a->afterStep(*m_server);
}

void NavigationModule::addAgent(NavMeshAgent* a) {
    // A second entry would run the agent's step hooks twice a frame.
    if (std::find(m_agents.begin(), m_agents.end(), a) == m_agents.end()) m_agents.push_back(a);
}

void NavigationModule::removeAgent(NavMeshAgent* a) { std::erase(m_agents, a); }

void registerNavigationComponents(TypeRegistry& types) {
    types.add<Terrain>("Terrain");
    types.add<NavMeshAgent>("NavMeshAgent");
    types.add<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace ws
