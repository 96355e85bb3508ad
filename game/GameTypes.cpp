#include "game/GameTypes.h"

#include "engine/core/Reflection.h"
#include "game/core/PlayerPrefManager.h"
#include "game/menus/MainMenuScript.h"

namespace wildscope {

void registerGameTypes(ws::TypeRegistry& types) {
    types.add<PlayerPrefManager>("PlayerPrefManager");
    types.add<MainMenuScript>("MainMenuScript");
}

}  // namespace wildscope
