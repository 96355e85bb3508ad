// The engine's component lists by registered type and by frame callback, so a find by type reads
// only the components of that type and a phase calls only the components that have something to
// do in it. A type's list holds its subclasses too (by C++ inheritance, as a cast would see it).
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/ComponentList.h"

namespace ws {

class ComponentIndex {
public:
    explicit ComponentIndex(const TypeRegistry& types) : m_types(types) { m_byType.emplace_back(); }

    /// A component now sits on an object, in a scene or not (finds that include inactive objects).
    void added(Component& c);
    /// onCreate is about to run: it joins every list it belongs to.
    void created(Component& c);
    /// A created component died; its lists drop it at the next purge.
    void died(Component& c);
    /// Queued components join the lists (a phase boundary).
    void merge();
    /// Dead components leave the lists (before their memory goes).
    void purge();

    /// Every created component (the list of Component, id 0, the base of every type).
    const ComponentList& all() const { return m_byType.front(); }
    /// Created components whose type overrides `cb`.
    const ComponentList& withCallback(FrameCallback cb) const { return m_byCallback[size_t(cb)]; }
    /// Created components of type `t` or a subclass; nullptr when there never was one.
    const ComponentList* ofType(const TypeInfo& t) const;
    /// Every component added to an object since the last compaction, of type `t` or a subclass, in
    /// the order they were added; some may be dead.
    const std::vector<Ref<Component>>* addedOfType(const TypeInfo& t) const;

private:
    /// Ids of the registered types `c` is an instance of, computed once per component type.
    const std::vector<int>& typesOf(const Component& c);
    ComponentList& listOf(int id);
    void queueMerge(ComponentList& l, Component* c);

    struct Added {
        std::vector<Ref<Component>> refs;
        size_t compactAt = 32;
    };

    const TypeRegistry& m_types;
    std::array<ComponentList, kFrameCallbackCount> m_byCallback;
    std::deque<ComponentList> m_byType;  // by type id; a deque so queued pointers stay valid
    std::vector<Added> m_added;          // by type id
    struct Supertypes {
        size_t registrySize = 0;
        std::vector<int> ids;
    };
    std::vector<Supertypes> m_supertypes;  // by the component's own type id
    std::vector<ComponentList*> m_toMerge;
    std::vector<ComponentList*> m_toPurge;
};

}  // namespace ws
