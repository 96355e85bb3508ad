// A scene object: name, tag, layer, active flag, a transform, ordered children and components.
// Parents own their children; a scene owns its root objects. Objects outside any scene (prefab
// templates) hold components that are never created or called.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "engine/scene/TagIndex.h"
#include "engine/scene/Transform.h"

namespace ws {

class Scene;
class TypeInfo;

// On a cache line of its own: the layer, the links and the transform's head then share one line
// and the world matrix fills the fourth, so a move touches as few lines as it can.
class alignas(64) SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    const std::string& tag() const { return m_tag; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return m_tag == t; }
    /// Layer 0..31; other values are clamped into range. A change reaches the transform's
    /// observers (render instances, colliders), which re-read the object as after a move.
    int layer() const { return m_layer; }
    void setLayer(int l) {
        int clamped = l < 0 ? 0 : (l > 31 ? 31 : l);
        if (clamped == m_layer) return;
        m_layer = clamped;
        m_transform.layerChanged();
    }

    bool activeSelf() const { return m_activeSelf; }
    /// Active itself and every ancestor active, and in a scene.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Shows or hides the object; components get onCreate/onEnable or onDisable as it changes.
    void setActive(bool on);

    SceneObject* parent() const { return m_parent; }
    /// Moves this object under `parent` (nullptr: a root of its scene). With worldPositionStays the
    /// world pose is kept; otherwise the local values are.
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }
    int childCount() const { return int(m_children.size()); }
    SceneObject* child(int i) const { return i >= 0 && i < childCount() ? m_children[size_t(i)].get() : nullptr; }
    /// Descendant by a path of names separated by '/', or nullptr.
    SceneObject* find(std::string_view path) const;
    /// Root of this object's hierarchy.
    SceneObject& root();
    /// Path of names from the scene root ("Canvas/MainMenuPanel/Playbtn").
    std::string path() const;
    bool isChildOf(const SceneObject& ancestor) const;
    Scene* scene() const { return m_scene; }

    /// Adds a component of a registered type; lifecycle follows if the object is active in a scene.
    template <class T>
    T* addComponent() { return static_cast<T*>(addComponent(typeid(T))); }
    Component* addComponent(const std::type_info& type);
    Component* addComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : m_components)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    Component* getComponent(const TypeInfo& type) const;
    /// On this object or the nearest ancestor that has one.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    /// Depth first, this object first; inactive descendants only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy && m_scene) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& ch : m_children)
            if (includeInactive || ch->m_activeSelf)
                if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }

    /// Calls every component method named `method` that takes `arg`; nobody answering is fine.
    void sendMessage(std::string_view method, const Value& arg = {});
    /// As sendMessage, on this object and then each ancestor in turn.
    void sendMessageUpwards(std::string_view method, const Value& arg = {});
    /// As sendMessage, on this object and every descendant.
    void broadcastMessage(std::string_view method, const Value& arg = {});

    /// Keeps the object (a root) alive across scene loads.
    bool persistent() const { return m_persistent; }

private:
    friend class Scene;
    friend class Engine;
    friend class Cloner;
    friend class Component;
    friend class SceneLoaderAccess;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeSelf) return;
        for (const auto& c : m_components)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : m_children) ch->collectInChildren<T>(out, includeInactive);
    }
    void refreshActive();          // recomputes activeInHierarchy down the tree
    void attachToScene(Scene* s);  // sets the scene pointer down the tree

    // What a move reads (layer, links) sits beside the transform's head, in the same cache lines.
    int m_layer = 0;
    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    Transform m_transform;
    std::string m_tag{kUntagged};
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyQueued = false;
    bool m_persistent = false;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace ws
