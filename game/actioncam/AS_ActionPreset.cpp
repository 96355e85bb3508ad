/*
 * Finds the scene's action camera and detector at start, then turns bullet reports into flags and
 * a look-at root on that camera. The detection and hit reports change nothing unless both
 * references were found, while ending a missed shot needs only the camera. The remaining helpers
 * work out positions relative to the ground.
 */
#include "game/actioncam/AS_ActionPreset.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "engine/terrain/Terrain.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/bulletDetector.h"

namespace wildscope {

namespace {
constexpr float kTerrainProbeHeight = 100;
}

void AS_ActionPreset::onStart() { Initialize(); }

void AS_ActionPreset::Initialize() {
    ActionCam = ws::findObjectOfType<AS_ActionCamera>();
    cam = ws::findObjectOfType<bulletDetector>();
}

void AS_ActionPreset::Shoot(ws::SceneObject&) {}

void AS_ActionPreset::FirstDetected(AS_Bullet&, AS_BulletHiter& target, ws::Vec3) {
    if (!cam || !ActionCam) return;
    ActionCam->Detected = true;
    ActionCam->ObjectLookAtRoot = target.RootObject;
}

// Calls the base FirstDetected by qualified name, so a derived override of that method is not run
// from here.
void AS_ActionPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) {
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AS_ActionPreset::TargetHited(AS_Bullet&, AS_BulletHiter&, ws::Vec3 point) {
    if (!cam || !ActionCam) return;
    ActionCam->HitTarget = true;
    ActionCam->PositionHit = point;
}

// HitTarget separates a miss from a hit: once it is set, the view and the time scale are left
// alone.
void AS_ActionPreset::OnBulletDestroy() {
    if (!ActionCam || ActionCam->HitTarget) return;
    ActionCam->ClearTarget();
    ActionCam->TimeSet(1);
}

ws::RaycastHit AS_ActionPreset::PositionOnTerrain(ws::Vec3 position) {
    ws::RaycastHit hit;
    hit.point = position;
    if (!ws::findObjectOfType<ws::Terrain>()) {
        ws::Log::info("No Terrain");
        return hit;
    }
    // The terrain lookup above only decides whether to cast; the ray itself may stop on any
    // collider below.
    ws::RaycastHit down;
    if (ws::Physics::raycast(position, ws::Vec3::down(), down)) hit = down;
    return hit;
}

ws::Vec3 AS_ActionPreset::TerrainFloor(ws::Vec3 position) {
    // Probing from 100 above finds ground higher than the position: at height 5 with ground at 8,
    // the result is 9.
    const ws::RaycastHit h = PositionOnTerrain(position + ws::Vec3::up() * kTerrainProbeHeight);
    if (h.point.y > position.y) return {position.x, h.point.y + 1, position.z};
    return position;
}

ws::Vec3 AS_ActionPreset::GetRandomArea(ws::Vec3 position, float size) {
    return position + ws::Vec3{ws::Random::range(-size, size), 0, ws::Random::range(-size, size)};
}

void AS_ActionPreset::reflect(ws::TypeBuilder<AS_ActionPreset>& t) {
    t.field("ActionCam", &AS_ActionPreset::ActionCam).field("cam", &AS_ActionPreset::cam).method("Initialize", &AS_ActionPreset::Initialize);
}

}  // namespace wildscope
