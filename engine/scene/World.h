// The calls the game's components use to reach the scene: scene loads, cloning, removal and the
// lookups by type, tag and name. They talk to the current engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Engine.h"

namespace ws {

class SceneManager {
public:
    /// Replaces the active scene at the next frame's scene switch.
    static void loadScene(std::string_view name) { Engine::current().loadScene(name); }
    static void loadScene(int buildIndex) { Engine::current().loadScene(buildIndex); }
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name) {
        return Engine::current().loadSceneAsync(name);
    }
    static std::string activeSceneName() {
        Scene* s = Engine::current().activeScene();
        return s ? s->name() : std::string();
    }
    static int activeSceneBuildIndex() {
        Scene* s = Engine::current().activeScene();
        return s ? s->buildIndex() : -1;
    }
};

/// Copy of `tmpl` at a world pose (and under `parent`); its references inside point at the copy.
inline SceneObject* instantiate(const SceneObject& tmpl, Vec3 position, Quat rotation, SceneObject* parent = nullptr) {
    return Engine::current().clone(tmpl, position, rotation, parent);
}
inline SceneObject* instantiate(const SceneObject& tmpl, SceneObject* parent = nullptr) {
    return Engine::current().clone(tmpl, parent);
}
/// Removes at the end of the frame, or after `delay` seconds of scaled time.
inline void destroy(SceneObject* o, float delay = 0) { Engine::current().destroy(o, delay); }
inline void destroy(Component* c, float delay = 0) { Engine::current().destroy(c, delay); }
inline void dontDestroyOnLoad(SceneObject& o) { Engine::current().dontDestroyOnLoad(o); }

template <class T>
T* findObjectOfType(bool includeInactive = false) { return Engine::current().findObjectOfType<T>(includeInactive); }
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    return Engine::current().findObjectsOfType<T>(includeInactive);
}
inline SceneObject* findWithTag(std::string_view tag) { return Engine::current().findWithTag(tag); }
inline std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) {
    return Engine::current().findObjectsWithTag(tag);
}
/// An active object by name or path; nullptr if none.
inline SceneObject* findObject(std::string_view nameOrPath) { return Engine::current().find(nameOrPath); }

class Application {
public:
    static void quit() { Engine::current().requestQuit(); }
};

}  // namespace ws
