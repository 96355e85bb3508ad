// Keeps a hit zone on a bone of its animal's rig without living under that bone, so the zone
// stays where the scene and the shots name it. The zone moves only when the bone's pose changed
// (a sampled clip or the animal moving); a resting or switched-off animal costs one compare.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class FollowBone : public ws::Component {
public:
    /// The bone to ride; the zone keeps the offset from it that it had at start.
    ws::Ref<ws::SceneObject> Bone;

    void onStart() override;
    void onLateFrame() override;

    static void reflect(ws::TypeBuilder<FollowBone>& t);

private:
    ws::Vec3 m_offset{};
    ws::Quat m_turn = ws::Quat::identity();
    std::uint32_t m_seen = 0;
};

}  // namespace wildscope
