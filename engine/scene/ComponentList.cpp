/*
 * Sorts only the queued newcomers and merges them into the ordered live list, which avoids sorting
 * it all again.
 */
#include "engine/scene/ComponentList.h"

#include <algorithm>

#include "engine/scene/Component.h"

namespace ws {

void ComponentList::merge() {
    // The queue can be empty here, because purge() may have dropped its components after the merge
    // was requested.
    if (m_incoming.empty()) return;
    auto before = [](const Component* a, const Component* b) {
        return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_serial < b->m_serial;
    };
    std::stable_sort(m_incoming.begin(), m_incoming.end(), before);
    size_t mid = m_live.size();
    m_live.insert(m_live.end(), m_incoming.begin(), m_incoming.end());
    m_incoming.clear();
    std::inplace_merge(m_live.begin(), m_live.begin() + long(mid), m_live.end(), before);
}

void ComponentList::purge() {
    m_dirty = false;
    std::erase_if(m_live, [](Component* c) { return !c->alive(); });
    std::erase_if(m_incoming, [](Component* c) { return !c->alive(); });
}

}  // namespace ws
