/*
 * Turns a by-name argument into the type a method asks for: each converter tries the variant
 * alternatives it accepts, writes out only when one matches, and otherwise returns false.
 */
#include "engine/core/Value.h"

#include "engine/math/MathUtil.h"

namespace ws {

bool Value::toBool(bool& out) const {
    if (auto p = std::get_if<bool>(&v)) { out = *p; return true; }
    if (auto p = std::get_if<int>(&v)) { out = *p != 0; return true; }
    return false;
}
bool Value::toInt(int& out) const {
    if (auto p = std::get_if<int>(&v)) { out = *p; return true; }
    if (auto p = std::get_if<float>(&v)) {
        // A plain cast of a float outside the int range is undefined behaviour, so the helper does
        // the narrowing.
        out = math::saturateToInt(*p);
        return true;
    }
    if (auto p = std::get_if<bool>(&v)) { out = *p ? 1 : 0; return true; }
    return false;
}
bool Value::toFloat(float& out) const {
    if (auto p = std::get_if<float>(&v)) { out = *p; return true; }
    if (auto p = std::get_if<int>(&v)) { out = float(*p); return true; }
    return false;
}
bool Value::toString(std::string& out) const {
    if (auto p = std::get_if<std::string>(&v)) { out = *p; return true; }
    return false;
}
bool Value::toObject(Object*& out) const {
    if (auto p = std::get_if<Object*>(&v)) { out = *p; return true; }
    // An empty value counts as a null object, though the other converters refuse it.
    if (empty()) { out = nullptr; return true; }
    return false;
}

}  // namespace ws
