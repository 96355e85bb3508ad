#include "game/GameTypes.h"

#include "engine/core/Reflection.h"
#include "game/core/PlayerPrefManager.h"
#include "game/levelplay/DestroyObject.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/levelplay/Game_Controller.h"
#include "game/levelplay/LevelsContoller.h"
#include "game/levelplay/ObjectiveHandler.h"
#include "game/levelplay/TimeManager.h"
#include "game/levelplay/Timer.h"
#include "game/levelplay/triggerscript.h"
#include "game/menus/MainMenuScript.h"

namespace wildscope {

void registerGameTypes(ws::TypeRegistry& types) {
    types.add<PlayerPrefManager>("PlayerPrefManager");
    types.add<MainMenuScript>("MainMenuScript");
    types.add<Timer>("Timer");
    types.add<TimeManager>("TimeManager");
    types.add<LevelsContoller>("LevelsContoller");
    types.add<GamePlay_UI_Handler>("GamePlay_UI_Handler");
    types.add<ObjectiveHandler>("ObjectiveHandler");
    types.add<Game_Controller>("Game_Controller");
    types.add<DestroyObject>("DestroyObject");
    types.add<triggerscript>("triggerscript");
}

}  // namespace wildscope
