// NavigationModule: puts a navigation server into the frame. At scene load (or at the first agent
// or query, if that comes earlier) it bakes the scene's mesh from its walkable terrains and its
// static obstacles, loading the mesh the content build shipped for it when it matches, else
// through the on-disk cache; each frame, at the animation phase, it steps the
// crowd by the scaled delta and moves the agents' objects.
//
// Depends on engine/scene, engine/terrain and engine/navigation. The app installs it with the
// Detour server and a cache folder; tests may use the null server. Limits: one mesh per scene,
// baked once (call bakeScene() after changing terrains or obstacles).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/NavigationServer.h"
#include "engine/scene/Engine.h"

namespace ws {

class NavMeshAgent;
class Terrain;

class NavigationModule : public EngineModule {
public:
    /// Uses `server` (the null server when empty); meshes shipped with the content are looked
    /// for in `shippedFolder`, bakes are cached under `cacheFolder` (either unused when empty).
    explicit NavigationModule(std::unique_ptr<NavigationServer> server = {}, std::string cacheFolder = {},
                              std::string shippedFolder = {});
    ~NavigationModule() override;

    NavigationServer& server() { return *m_server; }
    /// How meshes are built (agent size, slope, cell size...).
    void setBakeSettings(const NavBakeSettings& s) { m_settings = s; }
    const NavBakeSettings& bakeSettings() const { return m_settings; }
    void setCacheFolder(std::string folder) { m_cacheFolder = std::move(folder); }
    const std::string& cacheFolder() const { return m_cacheFolder; }
    void setShippedFolder(std::string folder) { m_shippedFolder = std::move(folder); }
    const std::string& shippedFolder() const { return m_shippedFolder; }

    /// Bakes the active scene now: walkable terrains plus every active NavMeshObstacle.
    NavBakeResult bakeScene();
    /// Bakes unless this scene has been baked already.
    void ensureBaked();
    /// What a bake of the active scene would use.
    NavBakeInputs collectInputs() const;
    /// The result of the last bake.
    const NavBakeResult& lastBake() const { return m_lastBake; }
    /// The module of the current engine, or nullptr (with an error in the log, once).
    static NavigationModule* current();

    void attach(Engine& e) override { m_engine = &e; }
    void sceneLoaded(Scene&) override { ensureBaked(); }
    void sceneUnloading(Scene&) override;
    void animate(float delta, float unscaledDelta) override;

    /// The walkable terrain under the x,z of `p`, or nullptr.
    const Terrain* terrainAt(Vec3 p) const;

    // For NavMeshAgent.
    void addAgent(NavMeshAgent* a);
    void removeAgent(NavMeshAgent* a);

private:
    Engine* m_engine = nullptr;
    std::unique_ptr<NavigationServer> m_server;
    std::string m_cacheFolder;
    std::string m_shippedFolder;
    NavBakeSettings m_settings;
    NavBakeResult m_lastBake;
    bool m_baked = false;
    std::vector<NavMeshAgent*> m_agents;
    std::vector<Ref<Terrain>> m_terrains;   // found at the bake, for the agents' heights
};

/// Registers Terrain, NavMeshAgent and NavMeshObstacle.
void registerNavigationComponents(TypeRegistry& types);

}  // namespace ws
