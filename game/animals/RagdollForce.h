// Gives every rigid body of a ragdoll the same starting velocity.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class RagdollForce : public ws::Component {
public:
    ws::Vec3 startingVelocity;

    void onStart() override;

    static void reflect(ws::TypeBuilder<RagdollForce>& t);
};

}  // namespace wildscope
