// Puts a practice target back to its starting pose a few seconds after it was knocked over.
// A target on a physics body settles for a moment first and rocks a little when grazed; neither
// counts as knocked over.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class DummyTarget : public ws::Component {
public:
    ws::Ref<ws::SceneObject> Target;
    ws::Vec3 positionTemp;
    ws::Quat rotationTemp;
    float timeTemp = 0;
    bool hited = false;
    /// Leaning further than this from the rest pose is knocked over.
    static constexpr float kKnockedDegrees = 10;
    /// The rest pose is taken again every frame while the body settles after the start or a reset.
    static constexpr float kSettleSeconds = 1;

    void onStart() override;
    void onFrame() override;

    static void reflect(ws::TypeBuilder<DummyTarget>& t);

private:
    float m_settleUntil = 0;
    void takeRestPose();
};

}  // namespace wildscope
