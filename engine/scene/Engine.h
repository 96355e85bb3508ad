// The engine core: owns the active scene, the component lists, the clock, the scheduler of delayed
// calls and sequences, and the modules (physics, navigation, rendering, audio, UI) plugged into the
// frame. One frame, in this order:
//
//  1. Clock: unscaled delta (wall clock, or a fixed step in headless runs);
//     scaled delta = min(unscaled, 1/3 s) x time scale.
//  2. Input poll (modules' inputPoll).
//  3. Scene switch, when a load was requested or an asynchronous load was allowed to activate.
//  4. Pending onStart calls.
//  5. Physics: scaled time accumulates; for each whole fixed step (capped per frame): pending starts,
//     onPhysicsStep (deltaTime reads the fixed step, time the physics time), modules' physicsStep
//     (the world steps, then trigger and collision callbacks), sequences waiting for the step.
//  6. Pending starts; onFrame.
//  7. Delayed calls that are due, then timed sequences that are due.
//  8. Modules' animate: animation players, animators, tweens, navigation agents.
//  9. onLateFrame.
// 10. Modules' visibility: cameras cull renderers (also headless), then render by depth.
// 11. onDrawGui, then modules' drawGui (the user-interface canvases).
// 12. End of frame: end-of-frame sequences resume, deferred removals happen (onDisable,
//     onDestroy), modules' endFrame presents.
//
// Every callback runs inside a guard: an exception is logged with the component and callback named
// and the loop goes on with the next callback.
//
// Sources: Engine.cpp (the frame), EngineLifecycle.cpp (create, enable, disable, destroy and the
// component lists), EngineScheduler.cpp (delayed calls, sequences), EngineScenes.cpp (loads,
// asynchronous loads, the swap, prefabs and copies), EngineFinds.cpp (lookups).
#pragma once

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/ComponentIndex.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Time.h"

namespace ws {

class Engine;

/// Copies `source` and its subtree (inactive parts too) outside any scene: structure first, then
/// every registered field, with references into the subtree pointed at the copies (`map` keeps the
/// pairs). No lifecycle runs.
std::unique_ptr<SceneObject> cloneDetached(const SceneObject& source, CloneMap& map);

/// A service plugged into the frame (physics, navigation, renderer, audio, UI). Hooks run in the
/// frame phases named in the header comment, in the order the modules were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void attach(Engine&) {}
    virtual void inputPoll() {}
    /// A scene's objects exist and have had onCreate/onEnable.
    virtual void sceneLoaded(Scene&) {}
    /// Before a scene's objects are destroyed.
    virtual void sceneUnloading(Scene&) {}
    virtual void physicsStep(float /*fixedDelta*/) {}
    virtual void animate(float /*delta*/, float /*unscaledDelta*/) {}
    virtual void visibility() {}
    virtual void drawGui() {}
    virtual void endFrame() {}
};

/// Phase names, used in the callback guard's log lines and in tests.
enum class Phase { Create, Enable, Disable, Start, PhysicsStep, Frame, LateFrame, DrawGui, Trigger, Collision, Visibility, Destroy, Invoke, Sequence, Message };
const char* phaseName(Phase p);

class Engine {
public:
    /// An engine using `types` for reflection (the caller keeps it alive). Becomes current.
    explicit Engine(TypeRegistry& types);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine the static facades (Time, SceneManager, finds) talk to.
    static Engine& current();
    static bool hasCurrent();

    TypeRegistry& types() { return m_types; }
    AssetDatabase& assets() { return m_assets; }
    TimeState& time() { return m_time; }

    // ---- content ----
    /// Folder with build.json, scenes/ and prefabs/.
    void setContentDir(std::string dir);
    const std::string& contentDir() const { return m_contentDir; }
    /// Scene names by build position (from build.json, or set directly by tests).
    void setBuildList(std::vector<std::string> scenes) { m_buildList = std::move(scenes); }
    const std::vector<std::string>& buildList() const { return m_buildList; }
    int buildIndexOf(std::string_view name) const;

    // ---- modules ----
    template <class T>
    T* addModule(std::unique_ptr<T> m) {
        T* p = m.get();
        m_modules.push_back(std::move(m));
        m_moduleByType.clear();
        p->attach(*this);
        return p;
    }
    /// The first module that is a T, or nullptr. Components ask many times a frame, so each
    /// type's answer is kept until the modules change.
    template <class T>
    T* module() const {
        const std::size_t slot = moduleTypeSlot<T>();
        if (slot < m_moduleByType.size() && m_moduleByType[slot].known)
            return static_cast<T*>(m_moduleByType[slot].module);
        T* found = nullptr;
        for (const auto& m : m_modules)
            if ((found = dynamic_cast<T*>(m.get()))) break;
        if (slot >= m_moduleByType.size()) m_moduleByType.resize(slot + 1);
        m_moduleByType[slot] = {found, true};
        return found;
    }

    // ---- clock ----
    /// Headless runs advance by a fixed unscaled step; 0 uses the wall clock.
    void setFixedFrameStep(double seconds) { m_fixedFrameStep = seconds; }
    double fixedFrameStep() const { return m_fixedFrameStep; }

    // ---- frame ----
    /// Runs one whole frame.
    void frame();
    void frames(int n) { for (int i = 0; i < n; ++i) frame(); }
    bool quitRequested() const { return m_quit; }
    void requestQuit() { m_quit = true; }

    // ---- scenes ----
    Scene* activeScene() const { return m_scene.get(); }
    /// Loads a scene by name at the next frame's scene switch.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    /// Starts an asynchronous load; the scene replaces the active one at a scene switch once the
    /// load is prepared and activation is allowed.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    /// Loads and switches at once (tools, tests); false if the file is missing or broken.
    bool loadSceneNow(std::string_view name);
    /// Builds a scene from data at once (tests).
    bool loadSceneFromData(const std::string& name, const Data& doc, const std::string& file = "<data>");
    /// An empty active scene named `name` (tests build their objects in code).
    Scene& newScene(const std::string& name = "Untitled");
    /// Root objects kept across loads.
    const std::vector<std::unique_ptr<SceneObject>>& persistentRoots() const { return m_persistent; }

    // ---- objects ----
    /// Creates an object as a root of the active scene (or under `parent`).
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    /// Deep copy of `source` and its children; references inside it point at the copies.
    SceneObject* clone(const SceneObject& source, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    SceneObject* clone(const SceneObject& source, SceneObject* parent = nullptr);
    /// Removes at the end of this frame, or after `delay` seconds of scaled time.
    void destroy(SceneObject* o, float delay = 0);
    void destroy(Component* c, float delay = 0);
    void dontDestroyOnLoad(SceneObject& o);
    /// A prefab template by name (content/prefabs/NAME.json); loaded once, never in a scene.
    SceneObject* prefab(std::string_view name);

    // ---- lookups ----
    /// Every created component, in execution order.
    const std::vector<Component*>& components() const { return m_index.all().live(); }
    /// The first component of type T that is active and enabled, in execution order; with
    /// includeInactive, the first in hierarchy order, also on inactive objects and disabled
    /// components. Components created during this phase count already.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        const TypeInfo* t = m_types.get<T>();
        if (!t) return findUnregistered<T>(includeInactive, true).front();
        if (includeInactive) {
            auto all = componentsInHierarchy(*t, true);
            return all.empty() ? nullptr : castTo<T>(all.front());
        }
        const ComponentList* list = m_index.ofType(*t);
        return list ? castTo<T>(list->findFirst([](Component* c) { return c->isActiveAndEnabled(); })) : nullptr;
    }
    /// The first active and enabled component of type T, in execution order, that `pred` accepts.
    template <class T, class Pred>
        requires std::predicate<Pred&, T*>
    T* findObjectOfType(Pred&& pred) const {
        const TypeInfo* t = m_types.get<T>();
        if (!t) {
            for (T* c : findUnregistered<T>(false, false))
                if (pred(c)) return c;
            return nullptr;
        }
        const ComponentList* list = m_index.ofType(*t);
        return list ? castTo<T>(list->findFirst([&](Component* c) { return c->isActiveAndEnabled() && pred(castTo<T>(c)); }))
                    : nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        const TypeInfo* t = m_types.get<T>();
        if (!t) return findUnregistered<T>(includeInactive, false);
        std::vector<T*> out;
        if (includeInactive) {
            for (Component* c : componentsInHierarchy(*t, false)) out.push_back(castTo<T>(c));
            return out;
        }
        if (const ComponentList* list = m_index.ofType(*t))
            list->findFirst([&](Component* c) {
                if (c->isActiveAndEnabled()) out.push_back(castTo<T>(c));
                return false;
            });
        return out;
    }
    /// Active objects with the tag, in hierarchy order.
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
    SceneObject* findWithTag(std::string_view tag) const;
    /// An active object by path ("A/B") or by name anywhere; nullptr if none.
    SceneObject* find(std::string_view nameOrPath, bool includeInactive = false) const;
    /// Every object named `name` (active or not).
    std::vector<SceneObject*> findAllNamed(std::string_view name) const;
    /// Calls `f` on every object of the active and persistent scenes, depth first.
    void forEachObject(const std::function<void(SceneObject&)>& f) const;

    // ---- scheduling ----
    void invoke(Component& c, std::string_view method, float delay, float repeat = -1);
    void cancelInvoke(Component& c, std::string_view method);
    bool isInvoking(const Component& c, std::string_view method) const;
    void startSequence(Component& owner, Sequence seq, std::string_view name = {});
    void stopSequences(Component& owner, std::string_view name);
    int runningSequences() const { return int(m_sequences.size()); }

    // ---- callbacks ----
    /// Runs `f` for component `c` inside the callback guard.
    template <class F>
    void guard(Component& c, Phase phase, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            reportCallbackError(c, phaseName(phase), e.what(), dynamic_cast<const MissingReferenceError*>(&e) != nullptr);
        } catch (...) {
            reportCallbackError(c, phaseName(phase), "unknown exception", false);
        }
    }
    void reportCallbackError(const Component& c, std::string_view callback, std::string_view what, bool missingRef);

    // Internal, for SceneObject and Component.
    void onComponentAdded(Component& c);
    /// Every component put on an object (in a scene, a prefab or a copy) is announced here.
    void componentAttached(Component& c) { m_index.added(c); }
    void setComponentEnabled(Component& c, bool on);
    void activeChanged(SceneObject& o, bool nowActive);

private:
    friend class SceneLoader;
    struct Invocation;
    struct Running;
    struct Pending;

    void callEach(FrameCallback which, Phase phase, void (Component::*callback)());
    /// Components of type `t` on objects of the active and persistent scenes, active or not, in
    /// hierarchy order (only the first when `firstOnly`).
    std::vector<Component*> componentsInHierarchy(const TypeInfo& t, bool firstOnly) const;
    template <class T>
    static T* castTo(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
        else return dynamic_cast<T*>(c);
    }
    /// Finds of a type the registry does not know (an interface): a cast over every candidate.
    template <class T>
    std::vector<T*> findUnregistered(bool includeInactive, bool firstOnly) const {
        std::vector<T*> out;
        if (includeInactive) {
            forEachObject([&](SceneObject& o) {
                for (T* t : o.getComponents<T>()) out.push_back(t);
            });
        } else {
            m_index.all().findFirst([&](Component* c) {
                if (c->isActiveAndEnabled())
                    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
                return firstOnly && !out.empty();
            });
        }
        if (firstOnly) out.resize(1);
        return out;
    }
    void collectGarbage();
    void markSubtreeDead(SceneObject& o);
    void advanceClock();
    void switchScenes();
    void runPendingStarts();
    void physicsPhase();
    void runInvokes();
    void runSequences(WaitKind kind);
    void endOfFrame();
    void resume(Running& r);
    bool sequenceOwnerGone(const Running& r) const;

    void activate(SceneObject& root);
    void deactivate(SceneObject& root);
    void createAndEnable(Component& c);
    void disableComponent(Component& c);
    void destroyNow(SceneObject& o);
    void destroyComponentNow(Component& c);
    void callOnDestroy(SceneObject& o);
    void mergeIncoming();
    bool swapScene(std::unique_ptr<Scene> next);
    void unloadActiveScene();

    TypeRegistry& m_types;
    AssetDatabase m_assets;
    TimeState m_time;
    std::string m_contentDir;
    std::vector<std::string> m_buildList;
    std::vector<std::unique_ptr<EngineModule>> m_modules;
    struct KnownModule {
        EngineModule* module = nullptr;
        bool known = false;
    };
    mutable std::vector<KnownModule> m_moduleByType;  // by moduleTypeSlot
    static std::size_t nextModuleTypeSlot();
    template <class T>
    static std::size_t moduleTypeSlot() {
        static const std::size_t slot = nextModuleTypeSlot();
        return slot;
    }

    std::unique_ptr<Scene> m_scene;
    std::vector<std::unique_ptr<SceneObject>> m_persistent;
    std::unique_ptr<Scene> m_persistentScene;
    std::vector<std::pair<std::string, std::unique_ptr<SceneObject>>> m_prefabs;
    std::vector<std::string> m_prefabsLoading;  // the chain being read, to refuse self-instancing

    ComponentIndex m_index;
    std::vector<Ref<Component>> m_startQueue;
    uint64_t m_serial = 0;
    std::vector<std::unique_ptr<SceneObject>> m_graveyard;     // removed this frame, freed once the lists forget them
    std::vector<std::unique_ptr<Component>> m_componentGraveyard;

    std::vector<std::unique_ptr<Invocation>> m_invokes;
    std::vector<std::unique_ptr<Running>> m_sequences;
    std::vector<Ref<SceneObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    std::vector<std::unique_ptr<Pending>> m_delayedDestroys;

    std::unique_ptr<Pending> m_pendingLoad;
    std::shared_ptr<AsyncOperation> m_asyncLoad;
    std::unique_ptr<Scene> m_asyncPrepared;

    double m_fixedFrameStep = 0;
    double m_physicsAccumulator = 0;
    std::chrono::steady_clock::time_point m_start, m_last;
    bool m_quit = false;
};

}  // namespace ws
