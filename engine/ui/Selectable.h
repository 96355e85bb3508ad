// Interactive widgets: the Selectable base (interactable flag, colour and sprite looks), Button,
// Slider and Scrollbar. The UI module routes pointer and touch presses to the topmost one.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace ws {

template <class T> class TypeBuilder;

class Selectable : public Component {
public:
    /// A widget that is not interactable ignores presses and shows its disabled look.
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor = Color::rgb8(200, 200, 200);
    Color disabledColor = Color::rgb8(200, 200, 200, 128);
    Ref<Sprite> pressedSprite;
    Ref<Sprite> disabledSprite;

    bool pressed() const { return m_pressed; }
    /// Colour tint for the current state.
    Color stateColor() const { return !interactable ? disabledColor : (m_pressed ? pressedColor : normalColor); }
    /// The sprite for the current state, or null for the graphic's own.
    Sprite* stateSprite() const {
        if (!interactable) return disabledSprite.getOrNull();
        return m_pressed ? pressedSprite.getOrNull() : nullptr;
    }
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    /// Sets the interactable flag; by name "SetInteractable", so scene events can lock and unlock widgets.
    void setInteractable(bool on) { interactable = on; }

    // Pointer events from the UI module, in screen pixels.
    virtual void pointerDown(Vec2) { m_pressed = true; }
    virtual void pointerDrag(Vec2) {}
    virtual void pointerUp(Vec2, bool /*over*/) { m_pressed = false; }

    void onDisable() override { m_pressed = false; }
    static void reflect(TypeBuilder<Selectable>& t);

protected:
    bool m_pressed = false;
};

class Button : public Selectable {
public:
    UiEvent onClick;

    /// Runs the click bindings if interactable and active.
    void click();
    void pointerUp(Vec2 p, bool over) override;
    static void reflect(TypeBuilder<Button>& t);
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent onValueChanged;

    float value() const { return m_value; }
    /// Clamped (and rounded with wholeNumbers); fires onValueChanged when it changes.
    void setValue(float v);
    float normalizedValue() const { return maxValue > minValue ? (m_value - minValue) / (maxValue - minValue) : 0; }
    void setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * n); }

    void onEnable() override { updateVisuals(); }
    void pointerDown(Vec2 p) override;
    void pointerDrag(Vec2 p) override;
    static void reflect(TypeBuilder<Slider>& t);

private:
    void dragTo(Vec2 p);
    void updateVisuals();
    float m_value = 0;
};

class Scrollbar : public Selectable {
public:
    float size = 0.2f;          ///< handle length as a fraction of the track
    int numberOfSteps = 0;      ///< 0: continuous
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> handleRect;
    UiEvent onValueChanged;

    float value() const { return m_value; }
    void setValue(float v);
    void pointerDown(Vec2 p) override;
    void pointerDrag(Vec2 p) override;
    static void reflect(TypeBuilder<Scrollbar>& t);

private:
    void dragTo(Vec2 p);
    void updateVisuals();
    float m_value = 0;
};

}  // namespace ws
