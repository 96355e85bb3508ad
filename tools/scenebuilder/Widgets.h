// The interface vocabulary of the menu and rewards screens: rect transforms, images, texts,
// nodes, labels, button bindings, prefab buttons, framed boxes and modal covers. Each returns the
// scene-document record it stands for; the files are written in the compact layout.
#pragma once

#include <string>
#include <vector>

#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen::widgets {

using Recs = std::vector<ws::Data>;

inline constexpr int kUiLayer = 5;

extern const V kGold, kWhite, kLight, kGrey, kGreen, kRed;

/// The rect transform of a node; `amax` defaults to `amin`, `pivot` is written only when given.
ws::Data rt(V pos, V size, V amin = {0.5, 0.5}, ws::Data amax = {}, ws::Data pivot = {});
/// A rect covering the parent but `inset` on every side.
ws::Data stretch(int inset = 0);

struct Look {
    const char* sprite = nullptr;
    int kind = -1;  ///< the image type (1 sliced, 3 filled); -1 leaves it out
    bool raycast = true;
    ws::Data extra = {};  ///< further image fields, in order
};
ws::Data image(V color, Look look = {});

struct Font {
    int size = 28;
    V color = kLight;
    int align = 4;
    bool bold = false;
};
ws::Data text(const std::string& s, Font f = {});

ws::Data node(const std::string& name, Recs comps, Recs children = {}, bool active = true);
ws::Data label(const std::string& name, const std::string& s, V pos, V size, Font f = {}, bool active = true);

/// A call on click: `method` of `comp` on the object at `target`, with an optional argument.
ws::Data bind(const std::string& target, const std::string& comp, const std::string& method);
ws::Data bind(const std::string& target, const std::string& comp, const std::string& method, V arg);
ws::Data setActive(const std::string& target, bool on);
/// The click sound every button plays.
ws::Data click();

struct Btn {
    int font = 0;  ///< 0 keeps the prefab's size
    V amin = {0.5, 0.5};
    bool active = true;
    Recs extra = {};     ///< further overrides
    Recs children = {};
    int interactable = -1;  ///< -1 keeps the prefab's
    Recs comps = {};
};
/// An instance of the menu button prefab anchored at `amin`.
ws::Data button(const std::string& name, const std::string& caption, V pos, V size, Recs clicks, Btn b = {});
/// A menu button placed by position and size alone.
ws::Data plainButton(const std::string& name, const std::string& caption, V pos, V size, Recs clicks);

/// An opaque box with a thin gold edge (large boxes; the panel sprite has no slice border).
ws::Data framed(const std::string& name, V pos, V size, Recs children = {}, bool active = true, Recs comps = {});
/// A dimmed full-screen cover with a framed box in the middle.
ws::Data modal(const std::string& name, V size, Recs children, bool active = false, Recs comps = {});

/// A component record {type, fields}; without fields when `fields` is null.
ws::Data comp(const char* type, ws::Data fields = {});
/// A prefab instance's override of `component` at `path` ("" is the instance's root).
ws::Data override(const std::string& path, const char* component, ws::Data fields);

/// Appends `more` to `to`.
void append(Recs& to, const Recs& more);

}  // namespace scenegen::widgets
