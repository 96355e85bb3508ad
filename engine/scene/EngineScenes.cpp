/*
 * Replaces the running scene, keeps loaded prefabs and makes copies of objects. loadScene and
 * loadSceneAsync only note a request, which switchScenes carries out later, while loadSceneNow and
 * loadSceneFromData act at once. These loads meet in swapScene, which unloads the old scene before
 * it wakes the new one. A scene is built in full before the swap, so a load that fails leaves the
 * current scene running.
 */
#include "engine/scene/EngineInternal.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

namespace ws {
namespace {

// Reading a scene or prefab runs content code (field setters, prefab builds): a throw there is that
// file's error, logged, and the game goes on with what it had.
template <class F>
auto guarded(const std::string& what, F&& load) -> decltype(load()) {
    try {
        return load();
    } catch (const std::exception& e) {
        Log::error("cannot load " + what + ": " + e.what());
    } catch (...) {
        Log::error("cannot load " + what + ": unknown exception");
    }
    // Callers see a throw and a null result alike, so the return type of load has to be
    // constructible from nullptr.
    return nullptr;
}

std::unique_ptr<Scene> loadGuarded(Engine& e, const std::string& name) {
    return guarded("scene '" + name + "'", [&] { return SceneLoader::loadScene(e, name); });
}

}  // namespace

Scene& Engine::newScene(const std::string& name) {
    if (m_scene) unloadActiveScene();
    m_scene = std::make_unique<Scene>(name, buildIndexOf(name));
    return *m_scene;
}

// A second request before the next switchScenes replaces the first.
void Engine::loadScene(std::string_view name) {
    m_pendingLoad = std::make_unique<Pending>();
    m_pendingLoad->scene = std::string(name);
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(m_buildList.size())) {
        Log::error("no scene at build position " + std::to_string(buildIndex));
        return;
    }
    loadScene(m_buildList[size_t(buildIndex)]);
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->m_scene = std::string(name);
    m_asyncLoad = op;
    m_asyncPrepared.reset();
    return op;
}

void Engine::unloadActiveScene() {
    if (!m_scene) return;
    for (auto& m : m_modules) m->sceneUnloading(*m_scene);
    // Roots go in order; each gets onDisable/onDestroy before anything is freed.
    std::vector<SceneObject*> roots;
    for (auto& r : m_scene->roots()) roots.push_back(r.get());
    for (SceneObject* r : roots) callOnDestroy(*r);
    // Marking waits until the roots have all had their callbacks, so an onDestroy can still reach
    // objects under the other roots.
    for (SceneObject* r : roots) markSubtreeDead(*r);
    collectGarbage();
    // The three purges test refs, which are false only once their targets are dead, so they have
    // to follow the marking. Entries whose target is still alive stay.
    m_startQueue.erase(std::remove_if(m_startQueue.begin(), m_startQueue.end(), [](auto& r) { return !r; }), m_startQueue.end());
    std::erase_if(m_sequences, [](const auto& r) { return !r->owner; });
    std::erase_if(m_invokes, [](const auto& i) { return !i->target; });
    m_scene.reset();
}

// next must not be null. Components of all roots are sorted together, so execution order holds
// across the whole scene and not root by root.
bool Engine::swapScene(std::unique_ptr<Scene> next) {
    unloadActiveScene();
    m_scene = std::move(next);
    std::vector<Component*> comps;
    for (const auto& r : m_scene->roots()) r->refreshActive();
    for (const auto& r : m_scene->roots()) collectActive(*r, comps);
    sortByOrder(comps);
    // An earlier component's callback may have switched this one's object off, hence the test just
    // before the call.
    for (Component* c : comps)
        if (c->object().activeInHierarchy()) createAndEnable(*c);
    mergeIncoming();
    for (auto& m : m_modules) m->sceneLoaded(*m_scene);
    return true;
}

bool Engine::loadSceneNow(std::string_view name) {
    auto scene = loadGuarded(*this, std::string(name));
    if (!scene) return false;
    return swapScene(std::move(scene));
}

bool Engine::loadSceneFromData(const std::string& name, const Data& doc, const std::string& file) {
    auto scene = guarded("scene '" + name + "'", [&] { return SceneLoader::buildScene(*this, name, doc, file); });
    if (!scene) return false;
    return swapScene(std::move(scene));
}

void Engine::switchScenes() {
    if (m_pendingLoad) {
        // Taken out of the member before loading, so a loadScene made by content code meanwhile is
        // kept for the next call.
        auto p = std::move(m_pendingLoad);
        if (auto scene = loadGuarded(*this, p->scene)) {
            // A direct load that succeeds cancels the async one. This happens before the swap, so
            // an async load begun by the new scene's callbacks survives.
            if (m_asyncLoad) { m_asyncLoad->m_failed = true; m_asyncLoad.reset(); m_asyncPrepared.reset(); }
            swapScene(std::move(scene));
        }
        return;
    }
    if (!m_asyncLoad) return;
    auto op = m_asyncLoad;
    if (!op->m_prepared) {
        // Reading and building take this frame; the scene waits, inactive, for its activation.
        m_asyncPrepared = loadGuarded(*this, op->m_scene);
        op->m_prepared = true;
        if (!m_asyncPrepared) {
            op->m_failed = true;
            m_asyncLoad.reset();
            return;
        }
        op->m_progress = 0.9f;
        return;
    }
    if (op->m_allowActivation && m_asyncPrepared) {
        auto scene = std::move(m_asyncPrepared);
        // Cleared before the swap, so callbacks in the new scene can start another async load.
        m_asyncLoad.reset();
        swapScene(std::move(scene));
        op->m_progress = 1.0f;
        op->m_done = true;
    }
}

SceneObject* Engine::prefab(std::string_view name) {
    for (const auto& [n, p] : m_prefabs)
        if (n == name) return p.get();
    // A prefab that instances itself, directly or through others, would build forever.
    if (std::find(m_prefabsLoading.begin(), m_prefabsLoading.end(), name) != m_prefabsLoading.end()) {
        // With A instancing B and B instancing A, the list holds A, B when A is asked for again,
        // and the log shows A -> B -> A.
        std::string chain;
        for (const auto& n : m_prefabsLoading) chain += n + " -> ";
        Log::error("prefab '" + std::string(name) + "' instances itself (" + chain + std::string(name) + ")");
        return nullptr;
    }
    m_prefabsLoading.emplace_back(name);
    auto root = guarded("prefab '" + std::string(name) + "'", [&] { return SceneLoader::loadPrefab(*this, std::string(name)); });
    // guarded swallows whatever the load throws, so this pop always matches its push.
    m_prefabsLoading.pop_back();
    // A broken prefab is remembered too, so its error is logged once.
    m_prefabs.emplace_back(std::string(name), std::move(root));
    return m_prefabs.back().second.get();
}

SceneObject* Engine::clone(const SceneObject& source, SceneObject* parent) {
    return clone(source, source.transform().position(), source.transform().rotation(), parent);
}

SceneObject* Engine::clone(const SceneObject& source, Vec3 position, Quat rotation, SceneObject* parent) {
    CloneMap map;
    auto copy = cloneDetached(source, map);
    copy->setName(source.name() + "(Clone)");
    SceneObject* p = copy.get();
    if (parent) {
        p->m_parent = parent;
        parent->m_children.push_back(std::move(copy));
        p->attachToScene(parent->m_scene);
    } else {
        if (!m_scene) newScene();
        m_scene->addRoot(std::move(copy));
    }
    p->refreshActive();
    p->transform().setPosition(position);
    p->transform().setRotation(rotation);
    // Comes last, so the copy already has its parent and pose when it is activated.
    if (p->activeInHierarchy()) activate(*p);
    return p;
}

}  // namespace ws
