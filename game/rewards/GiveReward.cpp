/*
 * Forwards each enable to Coins_manager::OnWinCoins, so Coins_manager::instance must be set by
 * then.
 */
#include "game/rewards/GiveReward.h"

#include "engine/core/Reflection.h"
#include "game/rewards/Coins_manager.h"

namespace wildscope {

void GiveReward::onEnable() { Coins_manager::instance->OnWinCoins(); }

void GiveReward::reflect(ws::TypeBuilder<GiveReward>&) {}

}  // namespace wildscope
