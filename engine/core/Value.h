// The argument of a by-name call: buttons, scene events, messages and play scripts pass one of
// these to a method registered for reflection.
#pragma once

#include <string>
#include <variant>

namespace ws {

class Object;

enum class ArgKind { None, Bool, Int, Float, String, Object };

struct Value {
    std::variant<std::monostate, bool, int, float, std::string, Object*> v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(double d) : v(float(d)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(Object* o) : v(o) {}

    ArgKind kind() const { return ArgKind(v.index()); }
    bool empty() const { return v.index() == 0; }

    /// Converts to the kind a method wants; false when the value cannot be that kind.
    bool toBool(bool& out) const;
    bool toInt(int& out) const;
    bool toFloat(float& out) const;
    bool toString(std::string& out) const;
    bool toObject(Object*& out) const;
};

}  // namespace ws
