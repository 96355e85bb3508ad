/*
 * Copies an object tree in two passes that share a CloneMap. copyStructure() builds the objects
 * and components recursively and records source and copy pairs; cloneDetached() then copies the
 * reflected fields, with the map at hand to redirect references into the new tree.
 */
#include "engine/scene/Reflection.h"
#include "engine/scene/Engine.h"

namespace ws {

class Cloner {
public:
    // Pass 1: the structure, with every object and component paired with its copy.
    static std::unique_ptr<SceneObject> copyStructure(const SceneObject& src, CloneMap& map,
                                                      std::vector<std::pair<const Component*, Component*>>& comps) {
        auto dst = std::make_unique<SceneObject>(src.name());
        dst->setTag(src.m_tag);
        dst->m_layer = src.m_layer;
        dst->m_activeSelf = src.m_activeSelf;
        dst->m_transform.setLocalPosition(src.m_transform.localPosition());
        dst->m_transform.setLocalRotation(src.m_transform.localRotation());
        dst->m_transform.setLocalScale(src.m_transform.localScale());
        map.map[&src] = dst.get();
        // Dead components and children are left out, so the map holds no entry for them.
        for (const auto& c : src.m_components) {
            if (!c->alive()) continue;
            auto copy = c->type().create();
            if (!copy) continue;
            copy->m_object = dst.get();
            copy->m_type = &c->type();
            copy->m_order = c->m_order;
            // Only the enabled flag is carried over; the created and started flags keep their
            // defaults, so the copy goes through its own lifecycle.
            copy->m_enabled = c->m_enabled;
            map.map[c.get()] = copy.get();
            // Comes after the object and type are set, because the engine may ask for them.
            // Reflected fields still hold their defaults here.
            if (Engine::hasCurrent()) Engine::current().componentAttached(*copy);
            comps.emplace_back(c.get(), copy.get());
            dst->m_components.push_back(std::move(copy));
        }
        for (const auto& ch : src.m_children) {
            if (!ch->alive()) continue;
            auto cc = copyStructure(*ch, map, comps);
            cc->m_parent = dst.get();
            dst->m_children.push_back(std::move(cc));
        }
        return dst;
    }
};

std::unique_ptr<SceneObject> cloneDetached(const SceneObject& source, CloneMap& map) {
    std::vector<std::pair<const Component*, Component*>> comps;
    auto root = Cloner::copyStructure(source, map, comps);
    // Pass 2: fields, now that every copy exists for remapping.
    for (auto& [src, dst] : comps)
        for (const TypeInfo* t = &src->type(); t; t = t->base())
            for (const auto& f : t->fields()) f.copy(t->self(src), t->self(dst), map);
    // The root has no parent or scene yet, and the caller owns it.
    return root;
}

}  // namespace ws
