#include "engine/scene/EngineInternal.h"

#include <unordered_map>


namespace ws {


void Engine::forEachObject(const std::function<void(SceneObject&)>& f) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (!o.alive()) return;
        f(o);
        for (size_t i = 0; i < o.m_children.size(); ++i) walk(*o.m_children[i]);
    };
    if (m_scene)
        for (size_t i = 0; i < m_scene->roots().size(); ++i) walk(*m_scene->roots()[i]);
    for (size_t i = 0; i < m_persistent.size(); ++i) walk(*m_persistent[i]);
}

namespace {

/// Where an object stands in a depth-first walk of the scenes: which scene, then the position
/// among its siblings at each level down to it. Positions are looked up once per parent.
class HierarchyOrder {
public:
    HierarchyOrder(const Scene* active, const std::vector<std::unique_ptr<SceneObject>>& persistent)
        : m_active(active), m_persistent(persistent) {}

    std::vector<uint32_t> key(const Component& c) {
        std::vector<uint32_t> k;
        const SceneObject& o = c.object();
        const auto& comps = o.components();
        for (size_t i = 0; i < comps.size(); ++i)
            if (comps[i].get() == &c) k.push_back(uint32_t(i));
        k.push_back(0);  // an object's own components come before its children's
        return placed(o, k);
    }
    /// An object comes before its children (its key is a prefix of theirs).
    std::vector<uint32_t> key(const SceneObject& o) {
        std::vector<uint32_t> k;
        return placed(o, k);
    }

private:
    // Appends where `o` stands, from the bottom up, and turns the key the right way round.
    std::vector<uint32_t>& placed(const SceneObject& o, std::vector<uint32_t>& k) {
        const SceneObject* x = &o;
        for (; x->parent(); x = x->parent()) k.push_back(1 + position(x->parent(), x, x->parent()->children()));
        bool persistent = x->persistent();
        k.push_back(position(persistent ? nullptr : x->scene(), x, persistent ? m_persistent : m_active->roots()));
        k.push_back(persistent ? 1 : 0);
        std::reverse(k.begin(), k.end());
        return k;
    }

    uint32_t position(const void* owner, const SceneObject* x, const std::vector<std::unique_ptr<SceneObject>>& list) {
        auto [it, fresh] = m_seen.try_emplace(owner);
        if (fresh)
            for (size_t i = 0; i < list.size(); ++i) m_positions[list[i].get()] = uint32_t(i);
        return m_positions[x];
    }

    const Scene* m_active;
    const std::vector<std::unique_ptr<SceneObject>>& m_persistent;
    std::unordered_map<const void*, bool> m_seen;
    std::unordered_map<const SceneObject*, uint32_t> m_positions;
};

// Sorts `items` into the order a depth-first walk of the scenes meets them, each once.
template <class T>
void sortInHierarchyOrder(std::vector<T*>& items, HierarchyOrder& order) {
    std::vector<std::pair<std::vector<uint32_t>, T*>> keyed;
    keyed.reserve(items.size());
    for (T* x : items) keyed.emplace_back(order.key(*x), x);
    std::sort(keyed.begin(), keyed.end());
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    items.clear();
    for (auto& k : keyed) items.push_back(k.second);
}

bool inScenes(const SceneObject& o, const Scene* active, const Scene* persistent) {
    const Scene* s = o.scene();
    return s && (s == active || s == persistent);
}

}  // namespace

std::vector<Component*> Engine::componentsInHierarchy(const TypeInfo& t, bool firstOnly) const {
    std::vector<Component*> found;
    const auto* added = m_index.addedOfType(t);
    if (!added) return found;
    for (const auto& r : *added) {
        Component* c = r.getOrNull();
        if (!c || !c->object().alive() || !inScenes(c->object(), m_scene.get(), m_persistentScene.get())) continue;
        found.push_back(c);
    }
    if (found.size() < 2) return found;
    HierarchyOrder order(m_scene.get(), m_persistent);
    sortInHierarchyOrder(found, order);
    if (firstOnly) found.resize(1);
    return found;
}

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    if (tag == kUntagged) {
        forEachObject([&](SceneObject& o) {
            if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
        });
        return out;
    }
    // The few that carry the tag, in the loaded scenes, in the order a walk would meet them.
    tagindex::collect(tag, out);
    std::erase_if(out, [&](const SceneObject* o) { return !o->activeInHierarchy() || !inScenes(*o, m_scene.get(), m_persistentScene.get()); });
    if (out.size() < 2) return out;
    HierarchyOrder order(m_scene.get(), m_persistent);
    sortInHierarchyOrder(out, order);
    return out;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    auto v = findObjectsWithTag(tag);
    return v.empty() ? nullptr : v.front();
}

SceneObject* Engine::find(std::string_view nameOrPath, bool includeInactive) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* o = m_scene ? m_scene->find(nameOrPath) : nullptr;
        if (!o) o = m_persistentScene->find(nameOrPath);
        if (!o) {
            for (const auto& r : m_persistent)
                if (nameOrPath.substr(0, nameOrPath.find('/')) == r->name())
                    if ((o = r->find(nameOrPath.substr(nameOrPath.find('/') + 1)))) break;
        }
        return o && (includeInactive || o->activeInHierarchy()) ? o : nullptr;
    }
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.name() == nameOrPath && (includeInactive || o.activeInHierarchy())) found = &o;
    });
    return found;
}

std::vector<SceneObject*> Engine::findAllNamed(std::string_view name) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.name() == name) out.push_back(&o);
    });
    return out;
}

}  // namespace ws
