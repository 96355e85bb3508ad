// The player's first-person rig and its rifles: the body on a character motor, the look controller,
// the gun handler, both control variants with the touch areas, the main, gun-view and follow
// cameras, and one rifle per row of the shared rifle table (tools/rifles.json) with its Gun, clips,
// sounds, muzzle glow and casing port; the weapon canvas (scope picture, plain crosshair, zoom
// slider); and the assets they use (clips, small parts, the casing prefab).
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

/// The rig named "Player" at `position`, turned `yaw` degrees.
Obj buildPlayerRig(ws::Vec3 position, float yaw);
/// The weapon canvas, drawn under the HUD.
Obj buildWeaponCanvas();
/// Once the scene also holds the shot's pieces (the bullet template "ShotTemplates/Bullet" and the
/// aim display's crosshair "AimCanvas/simpleAim"), every rifle fires that bullet and reads that
/// crosshair, and the weapon canvas drops its own plain crosshair. Without them nothing changes.
void linkShots(std::vector<ws::Data>& roots);
/// Writes the rig's clips, models and prefabs under `contentDir`; false when a file failed.
bool writeRigAssets(const std::string& contentDir);

}  // namespace scenegen
