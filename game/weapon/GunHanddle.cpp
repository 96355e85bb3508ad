#include "game/weapon/GunHanddle.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"

namespace wildscope {

void GunHanddle::onStart() {
    if (Guns.empty())
        for (Gun* g : object().getComponentsInChildren<Gun>()) Guns.emplace_back(g);
    for (const ws::Ref<Gun>& g : Guns) {
        if (!g) continue;
        if (FPScamera) {
            g->NormalCamera = FPScamera;
            g->fovTemp = FPScamera->fieldOfView;
        }
    }
    // The level shows the rifle chosen in the shop and hides the others before the rig starts:
    // that shown rifle is the first selection (the first one when none is shown).
    int first = 0;
    for (size_t i = 0; i < Guns.size(); ++i)
        if (Guns[i] && Guns[i]->object().activeInHierarchy()) {
            first = int(i);
            break;
        }
    SwitchGun(first);
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}

void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}

void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}

void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}

void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}

void GunHanddle::OffsetAdjust(ws::Vec2 delta) {
    if (CurrentGun) CurrentGun->OffsetAdjust(delta);
}

void GunHanddle::SwitchGun(int index) {
    // During a follow shot the main camera is off and the rifles stay as they are.
    if (FPScamera && !FPScamera->enabled()) return;
    for (const ws::Ref<Gun>& g : Guns)
        if (g) g->SetActive(false);
    if (index >= 0 && index < int(Guns.size()) && Guns[size_t(index)]) {
        GunIndex = index;
        CurrentGun = Guns[size_t(index)];
        CurrentGun->SetActive(true);
        // A rifle picked later (Q) may sit in a holder the level hid with the unchosen rifles.
        for (ws::SceneObject* up = CurrentGun->object().parent(); up && !CurrentGun->object().activeInHierarchy(); up = up->parent())
            up->setActive(true);
    }
    if (CurrentGun && mainSlider) mainSlider->maxValue = float(int(CurrentGun->ZoomFOVLists.size()) - 1);
}

void GunHanddle::SwitchGun() {
    int next = GunIndex + 1;
    if (next >= int(Guns.size())) next = 0;
    SwitchGun(next);
}

void GunHanddle::HoldBreath(int noiseMult) {
    if (CurrentGun && CurrentGun->FPSmotor) CurrentGun->FPSmotor->breathHolderValtarget = float(noiseMult);
}

void GunHanddle::Hide(ws::SceneObject*, bool) {}

void GunHanddle::reflect(ws::TypeBuilder<GunHanddle>& t) {
    void (GunHanddle::*next)() = &GunHanddle::SwitchGun;
    void (GunHanddle::*to)(int) = &GunHanddle::SwitchGun;
    // The overload with a number comes first: a call without one falls through to the next gun.
    t.field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .field("GunIndex", &GunHanddle::GunIndex)
        .field("CurrentGun", &GunHanddle::CurrentGun)
        .field("mainSlider", &GunHanddle::mainSlider)
        .method("Shoot", &GunHanddle::Shoot)
        .method("Zoom", &GunHanddle::Zoom)
        .method("ZoomToggle", &GunHanddle::ZoomToggle)
        .method("ZoomAdjust", &GunHanddle::ZoomAdjust)
        .method("Reload", &GunHanddle::Reload)
        .method("SwitchGun", to)
        .method("SwitchGun", next)
        .method("HoldBreath", &GunHanddle::HoldBreath)
        .method("Hide", &GunHanddle::Hide);
}

}  // namespace wildscope
