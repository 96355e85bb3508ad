// The objects of a hierarchy by path and by name, built once so that every reference in a scene or
// prefab file resolves with a lookup instead of a walk.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ws {

class SceneObject;

class ObjectIndex {
public:
    /// Indexes `roots` and everything below them.
    explicit ObjectIndex(const std::vector<SceneObject*>& roots);

    /// By a path of names from a root ("A/B/C"); when names repeat, the first in depth-first order.
    SceneObject* byPath(std::string_view path) const;
    /// The object of that name anywhere, when exactly one has it.
    SceneObject* uniqueByName(std::string_view name) const;

private:
    struct Named {
        SceneObject* first = nullptr;
        int count = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void add(SceneObject& o, const std::string* parentPath, bool reachable);  // parentPath null for a root

    std::unordered_map<std::string, SceneObject*, Hash, std::equal_to<>> m_byPath;
    std::unordered_map<std::string, Named, Hash, std::equal_to<>> m_byName;
};

}  // namespace ws
