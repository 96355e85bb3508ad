/*
 * Turns interface descriptions into nested scene-document records. The component builders make
 * {type, fields} records, node() gathers them with child nodes, and the button, frame and modal
 * helpers combine these or override a prefab. Records are returned by value and nothing is written
 * to disk here, so a caller must place each result in its own tree. Most optional settings are
 * left out of the record at their default, leaving the choice to the prefab or the reader.
 */
#include "tools/scenebuilder/Widgets.h"

#include <utility>

namespace scenegen::widgets {

const V kGold = {1, 0.93, 0.75, 1};
const V kWhite = {1, 1, 1, 1};
const V kLight = {0.92, 0.92, 0.92, 1};
const V kGrey = {0.7, 0.72, 0.7, 1};
const V kGreen = {0.55, 0.9, 0.45, 1};
const V kRed = {1, 0.42, 0.35, 1};

namespace {
const V kEdge = {0.72, 0.58, 0.33, 1};
const V kFill = {0.1, 0.115, 0.12, 0.97};
}  // namespace

// With `amax` null both anchors coincide and `size` is the real size; with separate anchors it is
// added to the span between them.
ws::Data rt(V pos, V size, V amin, ws::Data amax, ws::Data pivot) {
    ws::Data f = rec({{"anchorMin", amin}, {"anchorMax", amax.isNull() ? amin : V(amax)}, {"anchoredPosition", pos},
                      {"sizeDelta", size}});
    if (!pivot.isNull()) f.set("pivot", pivot);
    return rec({{"type", "RectTransform"}, {"fields", f}});
}

// The anchors span the parent, so the size is a difference: inset 3 gives -6, and a parent 100
// wide gets a child 94 wide.
ws::Data stretch(int inset) { return rt({0, 0}, {-2 * inset, -2 * inset}, {0, 0}, V({1, 1}).d); }

ws::Data image(V color, Look look) {
    ws::Data f = rec({{"color", color}});
    if (look.sprite) f.set("sprite", V(look.sprite).d);
    // Kind 0 is a real value and is written; only negatives are left out.
    if (look.kind >= 0) f.set("type", V(look.kind).d);
    if (!look.raycast) f.set("raycastTarget", V(false).d);
    for (auto& [k, v] : look.extra.fields) f.set(k, v);
    return rec({{"type", "Image"}, {"fields", f}});
}

ws::Data text(const std::string& s, Font f) {
    return rec({{"type", "Text"},
                {"fields", rec({{"text", s}, {"fontSize", f.size}, {"color", f.color}, {"alignment", f.align},
                                {"bold", f.bold}, {"raycastTarget", false}})}});
}

// A missing "active" key stands for an active node, so the key appears only when false.
ws::Data node(const std::string& name, Recs comps, Recs children, bool active) {
    ws::Data o = rec({{"name", name}, {"layer", kUiLayer}, {"components", list(comps)}});
    if (!children.empty()) o.set("children", list(children));
    if (!active) o.set("active", V(false).d);
    return o;
}

ws::Data label(const std::string& name, const std::string& s, V pos, V size, Font f, bool active) {
    return node(name, {rt(std::move(pos), std::move(size)), text(s, std::move(f))}, {}, active);
}

ws::Data bind(const std::string& target, const std::string& comp, const std::string& method) {
    return rec({{"target", target}, {"component", comp}, {"method", method}});
}

// The argument is written even when false or zero, which keeps such a call distinct from one
// without an argument.
ws::Data bind(const std::string& target, const std::string& comp, const std::string& method, V arg) {
    ws::Data b = bind(target, comp, method);
    b.set("arg", arg.d);
    return b;
}

ws::Data setActive(const std::string& target, bool on) { return bind(target, "SceneObject", "SetActive", on); }

// Finds the sound by object name, and button() does not add it: callers put it in their own click
// list.
ws::Data click() { return bind("ButtonClickSound", "AudioSource", "Play"); }

ws::Data comp(const char* type, ws::Data fields) {
    ws::Data c = rec({{"type", type}});
    if (!fields.isNull()) c.set("fields", std::move(fields));
    return c;
}

ws::Data override(const std::string& path, const char* component, ws::Data fields) {
    return rec({{"path", path}, {"component", component}, {"fields", std::move(fields)}});
}

namespace {
ws::Data menuButton(const std::string& name, Recs overrides) {
    return rec({{"prefab", "ui/MenuButton"}, {"name", name}, {"overrides", list(overrides)}});
}
}  // namespace

ws::Data button(const std::string& name, const std::string& caption, V pos, V size, Recs clicks, Btn b) {
    ws::Data onClick = rec({{"onClick", list(clicks)}});
    // -1 writes nothing, 1 writes true, and 0 writes false.
    if (b.interactable >= 0) onClick.set("interactable", V(b.interactable == 1).d);
    ws::Data label = rec({{"text", caption}});
    if (b.font) label.set("fontSize", V(b.font).d);
    Recs ov = {override("", "RectTransform", rec({{"anchorMin", b.amin}, {"anchorMax", b.amin}, {"anchoredPosition", pos},
                                                   {"sizeDelta", size}})),
               override("", "Button", onClick), override("Label", "Text", label)};
    append(ov, b.extra);
    ws::Data o = menuButton(name, ov);
    if (!b.children.empty()) o.set("children", list(b.children));
    if (!b.comps.empty()) o.set("components", list(b.comps));
    if (!b.active) o.set("active", V(false).d);
    return o;
}

// Unlike button(), this leaves the anchors alone, so `pos` is measured from those the prefab has.
ws::Data plainButton(const std::string& name, const std::string& caption, V pos, V size, Recs clicks) {
    return menuButton(name, {override("", "RectTransform", rec({{"anchoredPosition", pos}, {"sizeDelta", size}})),
                             override("", "Button", rec({{"onClick", list(clicks)}})),
                             override("Label", "Text", rec({{"text", caption}}))});
}

// The edge image covers the whole box and Fill, inset by 3, leaves a rim of it showing. Fill must
// stay the first child, since later siblings draw over earlier ones.
ws::Data framed(const std::string& name, V pos, V size, Recs children, bool active, Recs comps) {
    Recs c = {rt(std::move(pos), std::move(size)), image(kEdge)};
    append(c, comps);
    Recs kids = {node("Fill", {stretch(3), image(kFill, {.raycast = false})})};
    append(kids, children);
    return node(name, c, kids, active);
}

// The cover keeps its raycast target on, so clicks don't reach what lies beneath. `children` are
// siblings of the frame, placed relative to the full cover, and follow it to draw on top.
ws::Data modal(const std::string& name, V size, Recs children, bool active, Recs comps) {
    Recs c = {stretch(), image({0, 0, 0, 0.62})};
    append(c, comps);
    Recs kids = {framed(name + "Frame", {0, 0}, std::move(size))};
    append(kids, children);
    return node(name, c, kids, active);
}

// `more` must not be `to` itself: inserting a vector's own range into it is undefined.
void append(Recs& to, const Recs& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace scenegen::widgets
