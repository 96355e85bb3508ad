/*
 * Replaces only the HUD count; Hit_Body::OnHit calls it and does the rest with this zone's Suffix
 * and DamageMult.
 */
#include "game/actioncam/Hit_Head.h"

#include "engine/core/Reflection.h"
#include "game/levelplay/GamePlay_UI_Handler.h"

namespace wildscope {

void Hit_Head::scoreShot() {
    if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->HeadShotScore();
}

void Hit_Head::reflect(ws::TypeBuilder<Hit_Head>&) {}

}  // namespace wildscope
