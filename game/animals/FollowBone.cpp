#include "game/animals/FollowBone.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace wildscope {

void FollowBone::onStart() {
    if (!Bone) return;
    const ws::Transform& b = Bone->transform();
    const ws::Transform& t = transform();
    m_offset = b.inverseTransformPoint(t.position());
    m_turn = b.rotation().conjugate() * t.rotation();
    m_seen = b.version();
}

void FollowBone::onLateFrame() {
    if (!Bone) return;
    const ws::Transform& b = Bone->transform();
    if (b.version() == m_seen) return;
    ws::Transform& t = transform();
    t.setPosition(b.transformPoint(m_offset));
    t.setRotation(b.rotation() * m_turn);
    // Read after the write: our own move does not touch the bone, so this is its new pose.
    m_seen = b.version();
}

void FollowBone::reflect(ws::TypeBuilder<FollowBone>& t) { t.field("Bone", &FollowBone::Bone).order(50); }

}  // namespace wildscope
