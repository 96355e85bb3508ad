// A bullet-follow preset: the shared follow choreography run with one table of steps. The named
// presets differ only in their table.
// Depends on AS_ActionPreset, FollowSteps.
#pragma once

#include "game/actioncam/AS_ActionPreset.h"
#include "game/actioncam/FollowSteps.h"

namespace wildscope {

class FollowPreset : public AS_ActionPreset {
public:
    /// Side and back offset of the camera from the bullet, units.
    float ZoomMulti = 1;

    void Shoot(ws::SceneObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;

    /// The fields every follow preset shows to the scene.
    template <class T>
    static void reflectFields(ws::TypeBuilder<T>& t) {
        t.field("ZoomMulti", static_cast<float T::*>(&FollowPreset::ZoomMulti));
    }

protected:
    explicit FollowPreset(const FollowSteps& steps) : m_steps(&steps) {}

private:
    const FollowSteps* m_steps;
};

}  // namespace wildscope
