// A loaded scene: a name, its build position and its root objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}
    ~Scene();

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }

    /// Adds a root object (taking ownership).
    SceneObject* addRoot(std::unique_ptr<SceneObject> o);
    /// Takes a root out of this scene (ownership back to the caller).
    std::unique_ptr<SceneObject> detachRoot(SceneObject* o);
    /// By path from a root ("Canvas/Panel/Button"), or nullptr.
    SceneObject* find(std::string_view path) const;

private:
    std::string m_name;
    int m_buildIndex;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
};

}  // namespace ws
