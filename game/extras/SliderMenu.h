// A horizontal carousel of slides driven by a scrollbar's value (0..1): it snaps to the nearest
// slide, enlarges the one in the middle, and steps with the previous and next buttons.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class SliderMenu : public ws::Component {
public:
    ws::Ref<ws::Scrollbar> HorizontalScrollBar;
    bool Enable_Show_ScrollBar = false;
    ws::Ref<ws::AudioClip> buttonSound;
    std::vector<ws::Ref<ws::SceneObject>> LevelThumbnails;
    float Element_Width = 0, Element_Height = 0;
    float Element_Margin = 0, Element_Scale = 0;
    float Transition_In = 0, Transition_Out = 0;
    bool DesktopPlatform = false;
    float k = 0;
    bool ButtonClicked = false;
    float n = 0;
    float ScrollSteps = 0;

    void NextButton();
    void PreviousButton();
    void ContentDrag();

    /// One step of the snapping rule: `v` a tenth of the way toward the slide whose band holds it.
    float snapped(float v) const;

    void onStart() override;
    void onFrame() override;
    static void reflect(ws::TypeBuilder<SliderMenu>& t);

private:
    void step(float delta);
};

}  // namespace wildscope
