// The gameplay scene's canvas: kill counter, clock, pause button, hit and reward labels, the gun
// badge, the checkpoint message, the blood overlay, the fade, the briefing, and the pause, success,
// failure and loading panels with their buttons bound to the HUD.
#pragma once

#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

/// The canvas root object. `hud` is the name of the object carrying GamePlay_UI_Handler.
Obj buildHud(const char* hud);

}  // namespace scenegen
