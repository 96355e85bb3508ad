// Marks the object a ragdoll stands in for; it only finds that object (its topmost ancestor when
// not set).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AS_RagdollReplace : public ws::Component {
public:
    ws::Ref<ws::SceneObject> LootAtObject;

    void onStart() override;
    static void reflect(ws::TypeBuilder<AS_RagdollReplace>& t);
};

}  // namespace wildscope
