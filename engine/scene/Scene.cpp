/*
 * Owns the root objects of a scene and walks slash-separated paths down from them; adding a root
 * also attaches its whole subtree to the scene, which settles what is active.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace ws {

Scene::~Scene() = default;

SceneObject* Scene::addRoot(std::unique_ptr<SceneObject> o) {
    SceneObject* p = o.get();
    m_roots.push_back(std::move(o));
    p->attachToScene(this);
    return p;
}

std::unique_ptr<SceneObject> Scene::detachRoot(SceneObject* o) {
    // Unlinks without clearing the object's scene pointer; attachToScene overwrites that later.
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [o](const auto& r) { return r.get() == o; });
    if (it == m_roots.end()) return nullptr;
    auto out = std::move(*it);
    m_roots.erase(it);
    return out;
}

SceneObject* Scene::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& r : m_roots) {
        if (r->name() != head || !r->alive()) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so a miss here moves on.
        if (SceneObject* f = r->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

}  // namespace ws
