/*
 * Stores the scene's gameid in the settings at creation, replacing the earlier value, so code that
 * builds packaged paths must run afterwards.
 */
#include "game/services/GameId.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "game/core/StoredKeys.h"

namespace wildscope {

void GameId::onCreate() {
    ws::Log::info(gameid);
    ws::Settings::setString(keys::GameId, gameid);
}

void GameId::reflect(ws::TypeBuilder<GameId>& t) { t.field("gameid", &GameId::gameid); }

}  // namespace wildscope
