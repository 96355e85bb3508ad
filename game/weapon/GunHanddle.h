// The rig's gun handler: finds the guns of the rig, keeps one selected, and forwards the player's
// gun commands to it.
// Depends on Gun, engine/render (Camera), engine/ui (Slider).
#pragma once

#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
class Camera;
class Slider;
}  // namespace ws

namespace wildscope {

class Gun;

class GunHanddle : public ws::Component {
public:
    /// The main camera, given to every gun as NormalCamera.
    ws::Ref<ws::Camera> FPScamera;
    /// The rig's guns; filled from the active descendants at start when empty.
    std::vector<ws::Ref<Gun>> Guns;
    int GunIndex = 0;
    ws::Ref<Gun> CurrentGun;
    /// The zoom slider.
    ws::Ref<ws::Slider> mainSlider;

    void onStart() override;

    void Shoot();
    void Zoom();
    void ZoomToggle();
    void ZoomAdjust(int delta);
    void Reload();
    void OffsetAdjust(ws::Vec2 delta);
    void SwitchGun(int index);
    void SwitchGun();
    void HoldBreath(int noiseMult);
    void Hide(ws::SceneObject* object, bool show);

    static void reflect(ws::TypeBuilder<GunHanddle>& t);
};

}  // namespace wildscope
