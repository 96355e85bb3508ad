// A peaceful animal that turns aggressive when the player comes close: it is replaced by a copy
// of the aggressive model at the same spot.
#pragma once

#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Tarvel_Animal_AI;

class ChangeAi : public ws::Component {
public:
    ws::Ref<ws::NavMeshAgent> navAgent;
    float distance = 0;
    ws::Ref<ws::SceneObject> AggrasiveModel;
    ws::Ref<ws::SceneObject> Target;
    ws::Ref<Tarvel_Animal_AI> animalAI;
    float max_followdistance = 25;

    void onStart() override;
    void onFrame() override;
    void onBecameInvisible() override;

    static void reflect(ws::TypeBuilder<ChangeAi>& t);
};

}  // namespace wildscope
