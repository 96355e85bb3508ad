// Checked access to the object lists and children that menu panels take from their scene. A
// position outside a list, an empty entry or a missing child throws an error naming the list; the
// frame loop logs it and the operation stops there, as any missing scene reference does.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace wildscope::menus {

/// Entry `i` of a scene list; throws when `i` is outside it or the entry is empty.
inline ws::SceneObject& entryAt(const std::vector<ws::Ref<ws::SceneObject>>& list, int i, const char* listName) {
    if (i < 0 || size_t(i) >= list.size())
        throw std::out_of_range(std::string(listName) + ": no entry " + std::to_string(i) + " (it has " +
                                std::to_string(list.size()) + ")");
    const ws::Ref<ws::SceneObject>& r = list[size_t(i)];
    if (!r) throw ws::MissingReferenceError(std::string(listName) + ": entry " + std::to_string(i) + " is empty");
    return *r;
}

/// Child `i` of `o`; throws when it has none there.
inline ws::SceneObject& childAt(const ws::SceneObject& o, int i) {
    ws::SceneObject* c = o.child(i);
    if (!c) throw std::out_of_range("'" + o.path() + "' has no child " + std::to_string(i));
    return *c;
}

/// Shows or hides every entry of a list (empty entries throw, as above).
inline void setAllActive(const std::vector<ws::Ref<ws::SceneObject>>& list, bool on, const char* listName) {
    for (size_t i = 0; i < list.size(); ++i) entryAt(list, int(i), listName).setActive(on);
}

}  // namespace wildscope::menus
