/*
 * Maps a scrollbar value onto evenly spaced slides, slide i resting at i * ScrollSteps. onFrame()
 * draws the target k, and under touch control the bar too, toward the nearest resting place, then
 * scales the slides by the bar's value. The buttons move k and set ButtonClicked, which makes the
 * bar follow k. ContentDrag() clears that flag and copies the bar's value into k, so the next
 * button step starts where the drag left off. onStart() must come first because it derives
 * ScrollSteps.
 */
#include "game/extras/SliderMenu.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace wildscope {

namespace {
// Covers the share f of the remaining gap, so repeated calls slow down as they near b: from 0
// toward 1 at 0.1 gives 0.1, then 0.19.
float toward(float a, float b, float f) { return a + (b - a) * f; }
}  // namespace

void SliderMenu::onStart() {
    Element_Margin = 36;
    Element_Scale = 1.3f;
    for (auto& s : LevelThumbnails)
        if (auto* rt = s ? s->getComponent<ws::RectTransform>() : nullptr) rt->sizeDelta = {Element_Width, Element_Height};
    // Five slides give n = 4 and steps of 0.25. An empty list gives -1 and falls into the
    // zero-step case below.
    n = float(LevelThumbnails.size()) - 1;
    // A single slide has no steps: everything stays at 0.
    ScrollSteps = n > 0 ? 1 / n : 0;
}

float SliderMenu::snapped(float v) const {
    if (ScrollSteps <= 0) return v;
    const int count = int(LevelThumbnails.size());
    // Pass i tests the band of slide i + 1, half a step to either side of its resting place, which
    // is why i starts at -1. With steps of 0.25, v = 0.3 lies in (0.125, 0.375], the band around
    // 0.25, and comes back as 0.295.
    for (int i = -1; i <= count - 2; ++i) {
        const float lo = ScrollSteps * 0.5f + ScrollSteps * float(i);
        const float hi = std::clamp(ScrollSteps * 0.5f + ScrollSteps * float(i + 1), 0.0f, 1.0f);
        if (lo < v && v <= hi) return toward(v, ScrollSteps * float(i + 1), 0.1f);
    }
    return v;
}

void SliderMenu::onFrame() {
    ws::Scrollbar* bar = HorizontalScrollBar.getOrNull();
    if (!bar) return;
    if (bar->object().activeSelf() != Enable_Show_ScrollBar) bar->object().setActive(Enable_Show_ScrollBar);
    // The bar snaps only while no finger is down, so that snapping does not pull against a drag.
    if (!DesktopPlatform && ws::Input::touchCount() == 0) bar->setValue(snapped(bar->value()));
    k = snapped(k);
    const float v = bar->value();
    for (size_t i = 0; i < LevelThumbnails.size(); ++i) {
        ws::SceneObject* slide = LevelThumbnails[i].getOrNull();
        if (!slide) continue;
        // The same bands as in snapped(), except that i is the slide itself here. They do not
        // overlap, so at most one slide grows while the others ease back to 1.
        const float lo = ScrollSteps * 0.5f + ScrollSteps * (float(i) - 1);
        const float hi = std::clamp(ScrollSteps * 0.5f + ScrollSteps * float(i), 0.0f, 1.0f);
        const ws::Vec3 s = slide->transform().localScale();
        if (lo < v && v <= hi) {
            slide->transform().setLocalScale({toward(s.x, Element_Scale, Transition_In), toward(s.y, Element_Scale, Transition_In), s.z});
        } else {
            slide->transform().setLocalScale({toward(s.x, 1, Transition_Out), toward(s.y, 1, Transition_Out), s.z});
        }
    }
    // The flag stays set after the bar arrives, so the bar is held at k until ContentDrag() clears
    // it.
    if (ButtonClicked) bar->setValue(toward(bar->value(), k, 0.1f));
}

void SliderMenu::step(float delta) {
    if (auto* src = object().getComponent<ws::AudioSource>()) src->playOneShot(buttonSound);
    // Steps from the target and not from the bar, so quick presses add up: two from 0 with steps
    // of 0.25 aim at 0.5. The clamp stops k at the first and last slide.
    k = std::clamp(k + delta, 0.0f, 1.0f);
    ButtonClicked = true;
}

void SliderMenu::NextButton() { step(ScrollSteps); }
void SliderMenu::PreviousButton() { step(-ScrollSteps); }

void SliderMenu::ContentDrag() {
    ButtonClicked = false;
    if (auto* bar = HorizontalScrollBar.getOrNull()) k = std::clamp(bar->value(), 0.0f, 1.0f);
}

void SliderMenu::reflect(ws::TypeBuilder<SliderMenu>& t) {
    t.field("HorizontalScrollBar", &SliderMenu::HorizontalScrollBar)
        .field("Enable_Show_ScrollBar", &SliderMenu::Enable_Show_ScrollBar)
        .field("buttonSound", &SliderMenu::buttonSound)
        .field("LevelThumbnails", &SliderMenu::LevelThumbnails)
        .field("Element_Width", &SliderMenu::Element_Width)
        .field("Element_Height", &SliderMenu::Element_Height)
        .field("Transition_In", &SliderMenu::Transition_In)
        .field("Transition_Out", &SliderMenu::Transition_Out)
        .field("DesktopPlatform", &SliderMenu::DesktopPlatform)
        .field("k", &SliderMenu::k)
        .field("ButtonClicked", &SliderMenu::ButtonClicked)
        .method("NextButton", &SliderMenu::NextButton)
        .method("PreviousButton", &SliderMenu::PreviousButton)
        .method("ContentDrag", &SliderMenu::ContentDrag);
}

}  // namespace wildscope
