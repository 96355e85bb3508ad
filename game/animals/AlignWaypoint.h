// Keeps its object on the terrain surface (the debug waypoint markers of the roaming AI).
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AlignWaypoint : public ws::Component {
public:
    void onFrame() override;
    static void reflect(ws::TypeBuilder<AlignWaypoint>& t);
};

/// Marks an animal for detection; carries no behaviour.
class Animal_Detection : public ws::Component {
public:
    static void reflect(ws::TypeBuilder<Animal_Detection>& t);
};

/// An effect template and its lifetime, read by nobody yet.
class HitEffect : public ws::Component {
public:
    ws::Ref<ws::SceneObject> Effect;
    /// Kept at 0 or more.
    float DestroyAfter = 5;
    static void reflect(ws::TypeBuilder<HitEffect>& t);
};

}  // namespace wildscope
