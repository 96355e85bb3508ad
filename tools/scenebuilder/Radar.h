// The round radar of the gameplay HUD and the score counter, on a canvas of their own, the marker
// the animals carry to appear on it, and the effects player of the presentation extras.
#pragma once

#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

/// The radar canvas; `player` is the object the radar centres on and turns with.
Obj buildRadar(const char* player);
/// The scene's effects player (the sparks over a kill).
Obj buildEffects();
/// Puts a radar marker on an animal; the hunted ones stand out from other wildlife.
Obj& withRadarMarker(Obj& animal, bool hunted);

}  // namespace scenegen
