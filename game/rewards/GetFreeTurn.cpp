/*
 * Keeps a static flag in step with whether the free-turn offer is enabled, so that other code can
 * ask without a reference to the component, and loads a scene by index on request.
 */
#include "game/rewards/GetFreeTurn.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "game/rewards/Coins_manager.h"

namespace wildscope {

void GetFreeTurn::onEnable() {
    IsGetFreeTurn = true;
    ws::Log::info(std::string("IsGetFreeTurn Enabled  ") + flagText(IsGetFreeTurn));
}

void GetFreeTurn::onDisable() {
    IsGetFreeTurn = false;
    ws::Log::info(std::string("IsGetFreeTurn   ") + flagText(IsGetFreeTurn));
}

void GetFreeTurn::LoadScene(int index) { ws::SceneManager::loadScene(index); }

void GetFreeTurn::reflect(ws::TypeBuilder<GetFreeTurn>& t) { t.method("LoadScene", &GetFreeTurn::LoadScene); }

}  // namespace wildscope
