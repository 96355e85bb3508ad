/*
 * Walks a hierarchy once, depth first, and files objects by name and, where it can be spelled, by
 * path. A dead object is left out with everything below it. The index keeps raw pointers and is
 * not updated, so it holds good only while the hierarchy stays unchanged.
 */
#include "engine/scene/ObjectIndex.h"

#include "engine/scene/SceneObject.h"

namespace ws {

ObjectIndex::ObjectIndex(const std::vector<SceneObject*>& roots) {
    for (SceneObject* r : roots) add(*r, nullptr, true);
}

void ObjectIndex::add(SceneObject& o, const std::string* parentPath, bool reachable) {
    if (!o.alive()) return;
    Named& n = m_byName[o.name()];
    if (!n.first) n.first = &o;
    ++n.count;
    // A name holding '/' cannot be spelled in a path, nor can anything below it.
    reachable = reachable && o.name().find('/') == std::string::npos;
    std::string path;
    if (reachable) {
        path = parentPath ? *parentPath + "/" + o.name() : o.name();
        m_byPath.try_emplace(path, &o);  // the first in depth-first order wins
    }
    for (const auto& ch : o.children()) add(*ch, &path, reachable);
}

SceneObject* ObjectIndex::byPath(std::string_view path) const {
    // A child with an empty name under A is filed as "A/"; such paths find nothing.
    if (path.empty() || path.back() == '/') return nullptr;
    auto it = m_byPath.find(path);
    return it == m_byPath.end() ? nullptr : it->second;
}

SceneObject* ObjectIndex::uniqueByName(std::string_view name) const {
    auto it = m_byName.find(name);
    return it != m_byName.end() && it->second.count == 1 ? it->second.first : nullptr;
}

}  // namespace ws
