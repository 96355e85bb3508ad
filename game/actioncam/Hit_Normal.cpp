/*
 * Adds the sound that the base OnHit leaves out, so a target without DecayFX is still heard.
 */
#include "game/actioncam/Hit_Normal.h"

#include "engine/core/Reflection.h"

namespace wildscope {

void Hit_Normal::OnHit(const ws::RaycastHit& hit, AS_Bullet& bullet) {
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Normal::reflect(ws::TypeBuilder<Hit_Normal>&) {}

}  // namespace wildscope
