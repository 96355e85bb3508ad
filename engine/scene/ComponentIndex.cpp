/*
 * Sorts components into lists by type and by overridden frame callback. added() stores references,
 * while created() queues a component that joins its lists at merge(); died() marks those lists and
 * purge() cleans them. Lists waiting for either step are remembered once, so untouched lists cost
 * nothing.
 */
#include "engine/scene/ComponentIndex.h"

#include "engine/scene/Component.h"

namespace ws {

// The result points into m_supertypes, which a call for another type may resize, so use it before
// calling this again.
const std::vector<int>& ComponentIndex::typesOf(const Component& c) {
    const TypeInfo& own = c.type();
    if (m_supertypes.size() <= size_t(own.id())) m_supertypes.resize(size_t(own.id()) + 1);
    Supertypes& s = m_supertypes[size_t(own.id())];
    // Types registered later may be bases of this one: recompute when the registry grew.
    if (s.registrySize != m_types.size()) {
        s.registrySize = m_types.size();
        s.ids.clear();
        for (int id = 0; id < int(m_types.size()); ++id)
            if (m_types.at(id).isInstance(c)) s.ids.push_back(id);
    }
    return s.ids;
}

ComponentList& ComponentIndex::listOf(int id) {
    while (m_byType.size() <= size_t(id)) m_byType.emplace_back();
    return m_byType[size_t(id)];
}

void ComponentIndex::queueMerge(ComponentList& l, Component* c) {
    if (l.add(c)) m_toMerge.push_back(&l);
}

void ComponentIndex::added(Component& c) {
    for (int id : typesOf(c)) {
        if (m_added.size() <= size_t(id)) m_added.resize(size_t(id) + 1);
        Added& a = m_added[size_t(id)];
        // Dead references are swept out only at the threshold, which then grows with the
        // survivors: the first sweep comes at 32 entries, and if 20 remain the next comes at 72.
        if (a.refs.size() >= a.compactAt) {
            std::erase_if(a.refs, [](const Ref<Component>& r) { return !r; });
            a.compactAt = a.refs.size() * 2 + 32;
        }
        a.refs.emplace_back(&c);
    }
}

void ComponentIndex::created(Component& c) {
    for (int id : typesOf(c)) queueMerge(listOf(id), &c);
    for (int cb = 0; cb < kFrameCallbackCount; ++cb)
        if (c.type().overrides(FrameCallback(cb))) queueMerge(m_byCallback[size_t(cb)], &c);
}

void ComponentIndex::died(Component& c) {
    auto flag = [this](ComponentList& l) {
        if (l.markDirty()) m_toPurge.push_back(&l);
    };
    for (int id : typesOf(c)) flag(listOf(id));
    for (int cb = 0; cb < kFrameCallbackCount; ++cb)
        if (c.type().overrides(FrameCallback(cb))) flag(m_byCallback[size_t(cb)]);
}

void ComponentIndex::merge() {
    auto lists = std::move(m_toMerge);
    m_toMerge.clear();
    for (ComponentList* l : lists) l->merge();
}

void ComponentIndex::purge() {
    auto lists = std::move(m_toPurge);
    m_toPurge.clear();
    for (ComponentList* l : lists) l->purge();
}

// listOf() fills every id up to the one it needs, so a type without components may give an empty
// list instead of nullptr; callers must accept both.
const ComponentList* ComponentIndex::ofType(const TypeInfo& t) const {
    return size_t(t.id()) < m_byType.size() ? &m_byType[size_t(t.id())] : nullptr;
}

const std::vector<Ref<Component>>* ComponentIndex::addedOfType(const TypeInfo& t) const {
    return size_t(t.id()) < m_added.size() ? &m_added[size_t(t.id())].refs : nullptr;
}

}  // namespace ws
