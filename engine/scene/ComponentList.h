// Created components in execution order: type order, then creation serial. Components created
// while a phase runs wait in `incoming` and join at the next phase boundary, so a loop running over
// `live` by index never sees it move.
#pragma once

#include <vector>

namespace ws {

class Component;

class ComponentList {
public:
    const std::vector<Component*>& live() const { return m_live; }
    const std::vector<Component*>& incoming() const { return m_incoming; }
    /// Queues a newly created component; true when the queue was empty (the list needs a merge).
    bool add(Component* c) {
        m_incoming.push_back(c);
        return m_incoming.size() == 1;
    }
    void merge();
    /// Drops dead components.
    void purge();
    /// Flags a dead member; true when the flag was clear (the list needs a purge).
    bool markDirty() {
        bool was = m_dirty;
        m_dirty = true;
        return !was;
    }
    bool dirty() const { return m_dirty; }

    /// Calls `f` on live then incoming members until it returns true; returns that member.
    template <class F>
    Component* findFirst(F&& f) const {
        for (const auto* list : {&m_live, &m_incoming})
            for (Component* c : *list)
                if (f(c)) return c;
        return nullptr;
    }

private:
    std::vector<Component*> m_live;
    std::vector<Component*> m_incoming;
    bool m_dirty = false;
};

}  // namespace ws
