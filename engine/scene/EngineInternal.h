// What the engine's source files share: the records of delayed calls, running sequences and pending
// loads or removals, and the walks over one subtree.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"

namespace ws {

struct Engine::Invocation {
    Ref<Component> target;
    std::string method;
    double due = 0;
    float repeat = -1;
    bool done = false;
};

struct Engine::Running {
    Ref<Component> owner;
    std::string name;
    Sequence::Handle root;
    std::vector<Sequence::Handle> stack;  // root first; nested sequences are owned by their callers
    bool finished = false;
    ~Running() {
        if (root) root.destroy();
    }
};

struct Engine::Pending {
    std::string scene;
    Ref<SceneObject> object;
    Ref<Component> component;
    double due = 0;
};

/// Calls `f` on `o` and every descendant, parents first.
template <class F>
void forSubtree(SceneObject& o, F&& f) {
    f(o);
    for (const auto& ch : o.children()) forSubtree(*ch, f);
}

inline void collectActive(SceneObject& o, std::vector<Component*>& out) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) out.push_back(c.get());
    for (const auto& ch : o.children()) collectActive(*ch, out);
}
inline void collectAll(SceneObject& o, std::vector<Component*>& out) {
    for (const auto& c : o.components()) out.push_back(c.get());
    for (const auto& ch : o.children()) collectAll(*ch, out);
}
inline void sortByOrder(std::vector<Component*>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Component* a, const Component* b) {
        return a->type().executionOrder() < b->type().executionOrder();
    });
}

}  // namespace ws
