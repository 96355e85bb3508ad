/*
 * Implements layout, widgets, event bindings and type registration for the UI components.
 * Rectangles are worked out on request by climbing the parents to the canvas and then scaling to
 * pixels; none is stored, so a changed anchor counts from the next query. A press or drag on a
 * slider or scrollbar becomes a 0..1 share of its track, and setValue() stores the result,
 * rewrites the anchors of the handle and fires the event. The event finds its targets by component
 * and method name. A scroll view keeps its scroll state in the scrollbar and places its content
 * from it every late frame.
 */
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CircleMask.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventCodec.h"
#include "engine/ui/UiModule.h"
#include "engine/input/Input.h"

namespace ws {

// ---- bindings ---------------------------------------------------------------------------------

Value valueFromData(const Data& d) {
    switch (d.kind) {
        case Data::Kind::Bool: return Value(d.boolean);
        case Data::Kind::Number:
            // Whole numbers under 2e9 in magnitude fit an int, so the cast cannot overflow: 3
            // becomes int 3, while 2.5 and 3e9 stay floats.
            return d.number == std::floor(d.number) && std::abs(d.number) < 2e9 ? Value(int(d.number)) : Value(float(d.number));
        case Data::Kind::String: return Value(d.text);
        default: return {};
    }
}

// Runs the bindings in order, then the listeners. A binding that cannot be resolved is logged and
// skipped, so the others still run.
void UiEvent::invoke(const Value& value) const {
    // Copies: a handler may load a scene or change the bindings.
    auto bindings = this->bindings;
    for (const auto& b : bindings) {
        SceneObject* target = b.target.getOrNull();
        if (!target) {
            Log::error("button binding '" + b.method + "': its target object is missing");
            continue;
        }
        // An argument set on the binding wins over the value the event carries; a slider binding
        // without one receives the new slider value.
        Value arg = b.arg.isNull() ? value : valueFromData(b.arg);
        // The object itself is not a component, so the type lookup below could not find it;
        // SetActive is handled here by hand.
        if (b.component == "SceneObject") {
            bool on = false;
            if (b.method == "SetActive" && arg.toBool(on)) target->setActive(on);
            continue;
        }
        const TypeInfo* t = Engine::current().types().find(b.component);
        Component* c = t ? target->getComponent(*t) : nullptr;
        if (!c) {
            Log::error("button binding: no " + b.component + " on '" + target->path() + "'");
            continue;
        }
        if (!invokeByName(*c, b.method, arg))
            Log::error("button binding: no method " + b.component + "." + b.method + " taking that argument");
    }
    auto listeners = m_listeners;
    for (const auto& l : listeners) l(value);
}

// ---- layout -----------------------------------------------------------------------------------

Canvas* RectTransform::canvas() const {
    // Starts at the object itself, so an element that carries a Canvas gets its own, not an outer
    // one.
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

// Recurses through the parents until an object with a Canvas supplies the full canvas at (0, 0). A
// parent without a RectTransform also ends the climb: the element is then laid out in the whole
// canvas, or in the whole screen if there is none.
Rect RectTransform::canvasRect() const {
    Rect parent;
    SceneObject* p = object().parent();
    RectTransform* prt = p ? p->getComponent<RectTransform>() : nullptr;
    if (object().getComponent<Canvas>()) {
        Vec2 s = object().getComponent<Canvas>()->size();
        return {0, 0, s.x, s.y};
    }
    if (prt) parent = prt->canvasRect();
    else if (Canvas* c = canvas()) { Vec2 s = c->size(); parent = {0, 0, s.x, s.y}; }
    else { Vec2 s = Input::screenSize(); parent = {0, 0, s.x, s.y}; }
    return rectWithin(parent);
}

// The anchors pick a span of the parent, sizeDelta is added to it, and the pivot is placed at the
// reference point. In a 1280 wide parent, anchors 0.5, pivot 0.5 and sizeDelta 100 give x 640 - 50
// = 590 and width 100; anchors 0 to 1 with sizeDelta -20 give x 10 and width 1260.
Rect RectTransform::rectWithin(const Rect& parent) const {
    float ax0 = parent.x + parent.width * anchorMin.x, ay0 = parent.y + parent.height * anchorMin.y;
    float ax1 = parent.x + parent.width * anchorMax.x, ay1 = parent.y + parent.height * anchorMax.y;
    Vec3 scl = transform().localScale();
    // The reference point below does not depend on w or h, so scale grows the rectangle around its
    // pivot. Children feel it only through the span of their anchors, since their own sizeDelta is
    // not multiplied by it.
    float w = (ax1 - ax0 + sizeDelta.x) * scl.x, h = (ay1 - ay0 + sizeDelta.y) * scl.y;
    float refX = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float refY = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {refX - pivot.x * w, refY - pivot.y * h, w, h};
}

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// Blends the width and height ratios as logarithms, so twice the width and half the height cancel
// out to 1. For a 1280 x 720 reference on a 2560 x 720 screen, the logs are 1 and 0, and a match
// of 0.5 gives 2^0.5, about 1.41. Match 0 follows the width alone, 1 the height alone.
float Canvas::scaleFactor() const {
    Vec2 screen = Input::screenSize();
    // Keeps zero sizes out of the divisions and logarithms; size() also divides by the result.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    Vec2 screen = Input::screenSize();
    float s = scaleFactor();
    return {screen.x / s, screen.y / s};
}

RectTransform* Graphic::rect() const { return object().getComponent<RectTransform>(); }

// ---- widgets ----------------------------------------------------------------------------------

void Button::click() {
    if (!isInteractable()) return;
    onClick.invoke();
}

// The base call clears m_pressed, so it is read first. A click needs a press that began on this
// button and a release over it; onDisable() clears the flag, which cancels a press under way.
void Button::pointerUp(Vec2 p, bool over) {
    bool was = m_pressed;
    Selectable::pointerUp(p, over);
    if (was && over) click();
}

void Slider::setValue(float v) {
    // Sorted, so the clamp also works when minValue is above maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = v < lo ? lo : (v > hi ? hi : v);
    if (wholeNumbers) v = std::round(v);
    // An unchanged value fires nothing, which ends the loop when a handler sets the same value
    // back. Otherwise value and visuals are updated before the event, so handlers see the new
    // state.
    if (v == m_value) return;
    m_value = v;
    updateVisuals();
    onValueChanged.invoke(Value(v));
}

// Writes only the anchors along the slider's axis. At 0.25, left to right fills 0 to 0.25 with the
// handle at 0.25; right to left fills 0.75 to 1 with the handle at 0.75.
void Slider::updateVisuals() {
    float n = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    if (RectTransform* f = fillRect.getOrNull()) {
        if (vertical) { f->anchorMin.y = reverse ? 1 - n : 0; f->anchorMax.y = reverse ? 1 : n; }
        else { f->anchorMin.x = reverse ? 1 - n : 0; f->anchorMax.x = reverse ? 1 : n; }
    }
    if (RectTransform* h = handleRect.getOrNull()) {
        float a = reverse ? 1 - n : n;
        // Equal minimum and maximum leave no span, so the handle's length comes from its sizeDelta
        // alone.
        if (vertical) h->anchorMin.y = h->anchorMax.y = a;
        else h->anchorMin.x = h->anchorMax.x = a;
    }
}

void Slider::pointerDown(Vec2 p) {
    Selectable::pointerDown(p);
    dragTo(p);
}
void Slider::pointerDrag(Vec2 p) { dragTo(p); }

namespace {
// Share of the track at which the pointer lies, clamped to 0..1 when it leaves the track. On a
// track from x 100 with width 200, a pointer at 150 gives 0.25, or 0.75 for right to left.
float alongTrack(const Component& c, Vec2 p, SliderDirection dir) {
    RectTransform* rt = c.object().getComponent<RectTransform>();
    if (!rt) return 0;
    Rect r = rt->screenRect();
    bool vertical = dir == SliderDirection::BottomToTop || dir == SliderDirection::TopToBottom;
    float t = vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0) : (r.width > 0 ? (p.x - r.x) / r.width : 0);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    bool reverse = dir == SliderDirection::RightToLeft || dir == SliderDirection::TopToBottom;
    return reverse ? 1 - t : t;
}
}  // namespace

void Slider::dragTo(Vec2 p) {
    // Checked on each move, so a slider locked in the middle of a drag stops following the
    // pointer.
    if (!isInteractable()) return;
    setNormalizedValue(alongTrack(*this, p, direction));
}

void Scrollbar::setValue(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    // Snaps to evenly spaced stops that include both ends: with 5 steps, 0.6 becomes round(2.4) /
    // 4 = 0.5. A single step is left out because it would divide by zero.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    if (v == m_value) return;
    m_value = v;
    updateVisuals();
    onValueChanged.invoke(Value(v));
}

void Scrollbar::updateVisuals() {
    RectTransform* h = handleRect.getOrNull();
    if (!h) return;
    // Scaled by the free part of the track so the handle stays inside it: with size 0.2, value 0.5
    // spans 0.4 to 0.6 and value 1 spans 0.8 to 1.
    float start = m_value * (1 - size);
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    if (vertical) { h->anchorMin.y = start; h->anchorMax.y = start + size; }
    else { h->anchorMin.x = start; h->anchorMax.x = start + size; }
}

void Scrollbar::pointerDown(Vec2 p) {
    Selectable::pointerDown(p);
    dragTo(p);
}
void Scrollbar::pointerDrag(Vec2 p) { dragTo(p); }
void Scrollbar::dragTo(Vec2 p) {
    if (!isInteractable()) return;
    setValue(alongTrack(*this, p, direction));
}

// Content 2000 wide in a view of 1280 can slide 720. Only widths are compared, so moving the
// content does not change the result.
float ScrollRect::range() const {
    const RectTransform* view = object().getComponent<RectTransform>();
    const RectTransform* c = content.getOrNull();
    if (!view || !c) return 0;
    const float r = c->canvasRect().width - view->canvasRect().width;
    return r > 0 ? r : 0;
}

void ScrollRect::onLateFrame() {
    RectTransform* c = content.getOrNull();
    const Scrollbar* bar = horizontalScrollbar.getOrNull();
    if (c && bar) c->anchoredPosition.x = -bar->value() * range();
}

// Only notes where the drag starts; unlike on a slider, a press alone moves nothing.
void ScrollRect::pointerDown(Vec2 p) {
    Selectable::pointerDown(p);
    m_grabX = p.x;
    m_grabValue = horizontalScrollbar ? horizontalScrollbar->value() : 0;
}

void ScrollRect::pointerDrag(Vec2 p) {
    Scrollbar* bar = horizontalScrollbar.getOrNull();
    const float r = range();
    // The range is a divisor below, so content that fits in the view must stop here.
    if (!isInteractable() || !bar || r <= 0) return;
    // Screen pixels to canvas units: the content follows the finger.
    const RectTransform* view = object().getComponent<RectTransform>();
    const Canvas* cv = view ? view->canvas() : nullptr;
    const float scale = cv ? cv->scaleFactor() : 1.0f;
    // Measured from the grab point, not the last move, so clamping or snapping by the scrollbar
    // does not add up. Dragging 144 pixels left at scale 2 with a range of 720 raises the value by
    // 144 / 2 / 720 = 0.1.
    bar->setValue(m_grabValue - (p.x - m_grabX) / scale / r);
    onDrag.invoke();
}

// ---- reflection -------------------------------------------------------------------------------

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin).field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot).field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}
// A canvas that already has a module is not added again.
void Canvas::onEnable() {
    if (!m_module && Engine::hasCurrent())
        if (UiModule* m = Engine::current().module<UiModule>()) m->add(*this);
}

// Also called by onDestroy(), possibly for a canvas that was never registered, hence the check.
void Canvas::onDisable() {
    if (m_module) m_module->remove(*this);
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder).field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}
void Graphic::reflect(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}
void Text::reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text).field("fontSize", &Text::fontSize).field("alignment", &Text::alignment)
        .field("richText", &Text::richText).field("bold", &Text::bold).method("SetText", &Text::setText);
}
void Image::reflect(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite).field("type", &Image::type).field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin).field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect).field("fillAmount", &Image::m_fillAmount);
}
void Selectable::reflect(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable).field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor).field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor).field("pressedSprite", &Selectable::pressedSprite)
        .field("disabledSprite", &Selectable::disabledSprite)
        .method("SetInteractable", &Selectable::setInteractable);
}
// "Click" goes through the same check as a pointer release, so a binding cannot click a locked
// button.
void Button::reflect(TypeBuilder<Button>& t) { t.field("onClick", &Button::onClick).method("Click", &Button::click); }
// "value" is bound to the member, not to setValue(), so writing the field fires no event;
// onEnable() brings the visuals in line.
void Slider::reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers).field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect).field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged).field("value", &Slider::m_value)
        .method("SetValue", &Slider::setValue);
}
void Scrollbar::reflect(TypeBuilder<Scrollbar>& t) {
    t.field("size", &Scrollbar::size).field("numberOfSteps", &Scrollbar::numberOfSteps)
        .field("direction", &Scrollbar::direction).field("handleRect", &Scrollbar::handleRect)
        .field("onValueChanged", &Scrollbar::onValueChanged).field("value", &Scrollbar::m_value)
        .method("SetValue", &Scrollbar::setValue);
}

void ScrollRect::reflect(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content).field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("onDrag", &ScrollRect::onDrag);
}

// UiEvent::invoke() looks components up by these names, so renaming one breaks the bindings that
// use it. The second type argument is the base class, registered ahead of the types derived from
// it.
void registerUiComponents(TypeRegistry& types) {
    types.add<RectTransform>("RectTransform");
    types.add<Canvas>("Canvas");
    types.add<Graphic>("Graphic");
    types.add<Text, Graphic>("Text");
    types.add<Image, Graphic>("Image");
    types.add<CircleMask>("CircleMask");
    types.add<RectMask>("RectMask");
    types.add<Selectable>("Selectable");
    types.add<Button, Selectable>("Button");
    types.add<Slider, Selectable>("Slider");
    types.add<Scrollbar, Selectable>("Scrollbar");
    types.add<ScrollRect, Selectable>("ScrollRect");
}

}  // namespace ws
