// Base of the action-camera presets: one camera choreography for a shot, told four moments of the
// bullet's flight (the shot, a target far ahead at launch, a target close ahead, the hit). The base
// marks the action camera's Detected and HitTarget flags and ends an action whose bullet ended
// without a hit.
// Depends on AS_ActionCamera, bulletDetector, AS_BulletHiter.
#pragma once

#include "engine/math/Vec.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AS_ActionCamera;
class AS_Bullet;
class AS_BulletHiter;
class bulletDetector;

class AS_ActionPreset : public ws::Component {
public:
    /// The scene's action camera, found by Initialize; may be absent.
    ws::Ref<AS_ActionCamera> ActionCam;
    /// The scene's slow-motion entry point; the base reports need it.
    ws::Ref<bulletDetector> cam;

    void onStart() override;

    /// Finds the action camera and the detector of the scene.
    void Initialize();

    virtual void Shoot(ws::SceneObject& bullet);
    virtual void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point);
    virtual void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point);
    virtual void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point);
    virtual void OnBulletDestroy();

    /// A hit record at `position`, moved down onto the terrain when there is one below.
    ws::RaycastHit PositionOnTerrain(ws::Vec3 position);
    /// `position` lifted one unit above the terrain when the terrain is higher.
    ws::Vec3 TerrainFloor(ws::Vec3 position);
    static ws::Vec3 GetRandomArea(ws::Vec3 position, float size);

    static void reflect(ws::TypeBuilder<AS_ActionPreset>& t);
};

}  // namespace wildscope
