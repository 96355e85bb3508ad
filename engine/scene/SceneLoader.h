// Builds scenes and prefab templates from JSON under the content folder:
//
//   scenes/NAME.json   { "objects": [ OBJECT, ... ] }
//   prefabs/NAME.json  { "root": OBJECT }   (or the OBJECT itself)
//   OBJECT  { "name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//             "components": [ { "type": "T", "enabled": true, "fields": { NAME: VALUE } } ],
//             "children": [ OBJECT, ... ] }
//   or a prefab instance { "prefab": "NAME", "name", "position", ..., "children": [...],
//             "overrides": [ { "path": "Child/Inner", "component": "T", "fields": {...} } ] }
//
// References are paths from a scene root ("Canvas/MainMenuPanel"), or a unique object name; inside a
// prefab they are relative to its root ("" is the root). "prefab:NAME" names a template. Errors name
// the file and the place in it; a file that does not parse loads nothing, a bad field is skipped.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Data.h"

namespace ws {

class Engine;
class Scene;
class SceneObject;

class SceneLoader {
public:
    static std::unique_ptr<Scene> loadScene(Engine& engine, const std::string& name);
    static std::unique_ptr<Scene> buildScene(Engine& engine, const std::string& name, const Data& doc, const std::string& file);
    static std::unique_ptr<SceneObject> loadPrefab(Engine& engine, const std::string& name);
    /// Reads and parses a JSON file; logs "FILE:LINE:COLUMN: error" and returns false when broken.
    static bool readDocument(const std::string& path, Data& out);
};

}  // namespace ws
