// Small builders for scene documents: values, records, scene objects with components and
// children, prefab instances with overrides, and the JSON writer of every generated file. Depends
// on engine/core/Data only.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Data.h"
#include "engine/math/Vec.h"

namespace scenegen {

/// A number that the compact layout writes with a decimal point even when whole ("2.0"); plain
/// whole numbers are written as integers. The indented layout writes both alike.
ws::Data real(double v);
bool isReal(const ws::Data& d);

/// One element of a braced list of values: anything a value is made from except a built value
/// itself. A braced list holding a single built value is a copy of it for one compiler and a
/// one-item list for another; with no conversion from V here, both read it as the copy, and a
/// longer braced list of built values does not compile. Lists of built values go through list().
struct Item {
    ws::Data d;
    Item(int v) : d(ws::Data::makeNumber(v)) {}
    Item(double v) : d(real(v)) {}
    Item(float v) : d(real(double(v))) {}
    Item(bool v) : d(ws::Data::makeBool(v)) {}
    Item(const char* v) : d(ws::Data::makeString(v)) {}
    Item(std::string v) : d(ws::Data::makeString(std::move(v))) {}
    Item(ws::Data v) : d(std::move(v)) {}
    Item(ws::Vec2 v) : d(ws::Data::makeArray()) { d.items = {ws::Data::makeNumber(v.x), ws::Data::makeNumber(v.y)}; }
    Item(ws::Vec3 v) : d(ws::Data::makeArray()) {
        d.items = {ws::Data::makeNumber(v.x), ws::Data::makeNumber(v.y), ws::Data::makeNumber(v.z)};
    }
    Item(ws::Color c) : d(ws::Data::makeArray()) {
        d.items = {ws::Data::makeNumber(c.r), ws::Data::makeNumber(c.g), ws::Data::makeNumber(c.b), ws::Data::makeNumber(c.a)};
    }
    Item(std::initializer_list<Item> list) : d(ws::Data::makeArray()) {
        for (const Item& v : list) d.items.push_back(v.d);
    }
};

/// A document value with implicit conversions, so records read like the file they become.
/// Integers stay integers; floating-point values are reals; braces make a list (see Item).
struct V {
    ws::Data d;
    template <class T, class = std::enable_if_t<std::is_constructible_v<Item, T&&>>>
    V(T&& v) : d(Item(std::forward<T>(v)).d) {}
    V(std::initializer_list<Item> list) : d(Item(list).d) {}
};
static_assert(!std::is_convertible_v<const V&, Item>, "a built value in braces must stay itself");

/// A record {key: value, ...} in the order given.
ws::Data rec(std::initializer_list<std::pair<const char*, V>> fields);
/// A list from values built in code.
ws::Data list(const std::vector<ws::Data>& items);
/// `v` rounded to `digits` decimals on its exact binary value, halves to even.
double roundTo(double v, int digits);
/// Numbers rounded to millimetres, so the files stay short and stable.
double round3(double v);
ws::Vec3 round3(ws::Vec3 v);

class Obj {
public:
    explicit Obj(std::string name);
    /// An instance of the prefab `prefab` named `name`.
    static Obj prefab(std::string prefab, std::string name);

    Obj& tag(std::string t);
    Obj& layer(int l);
    Obj& active(bool on);
    Obj& pos(ws::Vec3 p);
    /// Euler angles in degrees.
    Obj& rot(ws::Vec3 euler);
    Obj& scale(ws::Vec3 s);
    Obj& comp(const std::string& type, ws::Data fields = {}, bool enabled = true);
    Obj& child(const Obj& c);
    /// Field overrides on a component of the prefab instance (`path` "" is its root).
    Obj& override(const std::string& path, const std::string& component, ws::Data fields);

    const std::string& name() const { return m_name; }
    ws::Data data() const;

private:
    std::string m_name;
    ws::Data m_d;
    std::vector<ws::Data> m_components;
    std::vector<ws::Data> m_children;
    std::vector<ws::Data> m_overrides;
};

enum class Layout {
    /// One-space indent, short arrays of numbers on one line (the gameplay scene and its assets).
    Indented,
    /// Whatever fits in 110 columns on one line, else one member a line (the menus and the rifles).
    Compact,
};
std::string writeJson(const ws::Data& d, Layout layout = Layout::Indented);
/// The items of the list `key` of the JSON file at `path`; empty (with a message) when unreadable.
std::vector<ws::Data> readList(const std::string& path, const char* key);
/// Writes `text` to `path`, creating folders; false (with a message) on failure.
bool writeFile(const std::string& path, const std::string& text);

}  // namespace scenegen
