// The aim ray and aim display: every frame a ray from its object along its forward axis paints the
// crosshair green and shows "HEAD" or "BODY" and the distance while it rests on a target, and red
// on scenery (empty sky keeps the last state). Resting on a target raises the aim-lock flag. The
// labels hide while the camera on its object is off.
// Depends on AS_ActionPreset, follow, the hit receivers, the UI.
#pragma once

#include "engine/ui/Graphic.h"
#include "game/actioncam/AS_ActionPreset.h"

namespace wildscope {

class camRAy : public AS_ActionPreset {
public:
    static constexpr float kRayLength = 2000;

    /// The crosshair image; its animator runs while locked.
    ws::Ref<ws::Image> simpleAim;
    ws::Ref<ws::Text> showDistance;
    ws::Ref<ws::Text> BodyDetectiontext;

    void onFrame() override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, ws::Vec3 point) override;

    static void reflect(ws::TypeBuilder<camRAy>& t);
};

}  // namespace wildscope
