/*
 * Shows the help text and steps the action camera through its presets. F changes the camera's
 * PresetIndex and presetname together, and onDrawGui writes the name after the fixed help into the
 * text widget. The late-frame step only switches the text and its backing on or off.
 */
#include "game/actioncam/HowTo.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/actioncam/AS_ActionCamera.h"

namespace wildscope {

namespace {
constexpr const char* kHelp =
    "\n  How to play\n\n   - Shoot :Left Mouse\n   - Zoom :Right Mouse\n   - Zoom Scale:Scroll Mouse\n"
    "   - Keep Breath :Hold Left Shift\n   - Switch Guns :Q \n   - Change Bullet Action :F \n     ";
}

// The search result replaces an actioncam set in the scene.
void HowTo::onStart() { actioncam = ws::findObjectOfType<AS_ActionCamera>(); }

void HowTo::onFrame() {
    if (actioncam && ws::Input::getKeyDown("f")) NextPreset();
}

void HowTo::onLateFrame() {
    // After the rifles have shown or hidden the scope picture for this frame.
    const bool shown = !(scope && scope->activeInHierarchy());
    // Comparing first means setEnabled is called only when the state changes; an unset scope
    // counts as hidden.
    if (auto* text = object().getComponent<ws::Text>(); text && text->enabled() != shown) text->setEnabled(shown);
    if (backing && backing->activeSelf() != shown) backing->setActive(shown);
}

void HowTo::NextPreset() {
    // Also reachable by name through reflection, without the check in onFrame.
    if (!actioncam) return;
    AS_ActionCamera& cam = *actioncam;
    cam.PresetIndex += 1;
    presetname = "Preset " + std::to_string(cam.PresetIndex);
    // Index -1 stands for random. With three presets the presses go from -1 to 0, 1, 2 and back to
    // -1; with none, 0 is already past the end and the index returns to -1.
    if (cam.PresetIndex >= int(cam.ActionPresets.size())) {
        cam.PresetIndex = -1;
        presetname = kRandomName;
    }
}

void HowTo::onDrawGui() {
    // The help is drawn by the text widget on this object (its rectangle is the text area).
    if (auto* text = object().getComponent<ws::Text>()) text->text = kHelp + presetname;
}

void HowTo::reflect(ws::TypeBuilder<HowTo>& t) {
    t.field("presetname", &HowTo::presetname)
        .field("actioncam", &HowTo::actioncam)
        .field("backing", &HowTo::backing)
        .field("scope", &HowTo::scope)
        .method("NextPreset", &HowTo::NextPreset);
}

}  // namespace wildscope
