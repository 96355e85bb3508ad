// The records that describe a level made of objectives. Their values are edited in the gameplay
// scene; the objective tracker interprets them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class S> class StructBuilder;
}

namespace wildscope {

enum class ObjectiveTypes : int { Secure = 0, Kill = 1, Rescue = 2 };

struct AssociatedObject {
    /// Remove this object when the objective is passed; only these are paused and resumed.
    bool DisableOnNext = false;
    /// When set, a clone of it is made at AObject's pose when the objective begins.
    ws::Ref<ws::SceneObject> Prefab;
    /// The placement for the clone, or the object itself when there is no template.
    ws::Ref<ws::SceneObject> AObject;
    /// The clone made from Prefab (filled at run time).
    ws::Ref<ws::SceneObject> Instanced;

    static void reflect(ws::StructBuilder<AssociatedObject>& b);
};

struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    bool SwitchPlayer = false;
    ws::Ref<ws::SceneObject> PositionRef;
    bool Use = false;
    std::vector<ws::Ref<ws::SceneObject>> AsociatedObjectsToEnable;
    std::vector<ws::Ref<ws::SceneObject>> AsociatedObjectsToDisable;
    std::vector<AssociatedObject> AsociatedObjects;

    static void reflect(ws::StructBuilder<Objective>& b);
};

struct Level {
    bool SwitchPlayer = false;  // carried for the scene editor
    ws::Ref<ws::SceneObject> PositionRef;
    std::string Name;
    std::vector<Objective> All;

    static void reflect(ws::StructBuilder<Level>& b);
};

}  // namespace wildscope
