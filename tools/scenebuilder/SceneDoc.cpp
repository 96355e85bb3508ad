/*
 * Builds scene objects as JSON data and turns that data into text files. An Obj gathers settings,
 * components, overrides and children through chained calls, and data() joins them into one object;
 * child() does so at once, so a subtree must be finished before it is attached. writeJson() lays a
 * tree out in the indented or the compact style and writeFile() stores the text, while readList()
 * fetches a list back out of a JSON file. Numbers made by real() carry a mark that the compact
 * style reads and the indented one ignores.
 */
#include "tools/scenebuilder/SceneDoc.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace scenegen {

// A real carries this mark in the text a number otherwise leaves empty.
constexpr const char* kRealMark = ".";

// Keeps a whole number recognisable as a real: in the compact layout real(2) is written as 2.0, a
// plain 2 as 2.
ws::Data real(double v) {
    ws::Data d = ws::Data::makeNumber(v);
    d.text = kRealMark;
    return d;
}

bool isReal(const ws::Data& d) { return d.isNumber() && d.text == kRealMark; }

double roundTo(double v, int digits) {
    // printf rounds the exact value, which multiplying by a power of ten would not keep.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return std::strtod(buf, nullptr);
}

ws::Data rec(std::initializer_list<std::pair<const char*, V>> fields) {
    ws::Data d = ws::Data::makeObject();
    for (const auto& [k, v] : fields) d.set(k, v.d);
    return d;
}

ws::Data list(const std::vector<ws::Data>& items) {
    ws::Data d = ws::Data::makeArray();
    d.items = items;
    return d;
}

double round3(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0 : r;  // no "-0"
}

ws::Vec3 round3(ws::Vec3 v) { return {float(round3(v.x)), float(round3(v.y)), float(round3(v.z))}; }

// The parameter has been moved from by the time the body runs, so the name is read from the
// member.
Obj::Obj(std::string name) : m_name(std::move(name)), m_d(ws::Data::makeObject()) { m_d.set("name", ws::Data::makeString(m_name)); }

// Starts again from an empty object, so that "prefab" is set ahead of the name the constructor had
// already stored.
Obj Obj::prefab(std::string prefab, std::string name) {
    Obj o(std::move(name));
    ws::Data d = ws::Data::makeObject();
    d.set("prefab", ws::Data::makeString(std::move(prefab)));
    d.set("name", ws::Data::makeString(o.m_name));
    o.m_d = d;
    return o;
}

Obj& Obj::tag(std::string t) { m_d.set("tag", ws::Data::makeString(std::move(t))); return *this; }
Obj& Obj::layer(int l) { m_d.set("layer", ws::Data::makeNumber(l)); return *this; }
Obj& Obj::active(bool on) { m_d.set("active", ws::Data::makeBool(on)); return *this; }
// Position, rotation and scale are rounded to three decimals before they are stored, so finer
// differences are lost.
Obj& Obj::pos(ws::Vec3 p) { m_d.set("position", V(round3(p)).d); return *this; }
Obj& Obj::rot(ws::Vec3 e) { m_d.set("rotation", V(round3(e)).d); return *this; }
Obj& Obj::scale(ws::Vec3 s) { m_d.set("scale", V(round3(s)).d); return *this; }

// Appends without looking for an earlier component of the same type. "enabled" is written only
// when false, and "fields" only when some were given, which keeps the defaults out of the
// document.
Obj& Obj::comp(const std::string& type, ws::Data fields, bool enabled) {
    ws::Data c = ws::Data::makeObject();
    c.set("type", ws::Data::makeString(type));
    if (!enabled) c.set("enabled", ws::Data::makeBool(false));
    if (!fields.isNull()) c.set("fields", std::move(fields));
    m_components.push_back(std::move(c));
    return *this;
}

// Stores a copy of the child's data as it is now; later calls on `c` do not reach this parent.
Obj& Obj::child(const Obj& c) { m_children.push_back(c.data()); return *this; }

Obj& Obj::override(const std::string& path, const std::string& component, ws::Data fields) {
    m_overrides.push_back(rec({{"path", path}, {"component", component}, {"fields", fields}}));
    return *this;
}

// Works on a copy, so it can be called again after more parts were added. Lists that are empty get
// no key.
ws::Data Obj::data() const {
    ws::Data d = m_d;
    if (!m_components.empty()) d.set("components", list(m_components));
    if (!m_overrides.empty()) d.set("overrides", list(m_overrides));
    if (!m_children.empty()) d.set("children", list(m_children));
    return d;
}

namespace {

// Decides which arrays the indented layout keeps on one line: at most 16 items, each a number, a
// bool or a string under 24 bytes. One nested array, object or null is enough to break the array
// over several lines.
bool flat(const ws::Data& d) {
    if (!d.isArray() || d.items.size() > 16) return false;
    for (const auto& i : d.items)
        if (!(i.isNumber() || i.isBool() || (i.isString() && i.text.size() < 24))) return false;
    return true;
}

// Appends `d` to `out` with one space of indent per level. The caller has already written the
// indent of the first line, so only inner lines and the closing bracket are padded here.
void write(const ws::Data& d, int depth, std::string& out) {
    const std::string pad(size_t(depth + 1), ' ');
    const std::string close(size_t(depth), ' ');
    switch (d.kind) {
    case ws::Data::Kind::Null: out += "null"; break;
    case ws::Data::Kind::Bool: out += d.boolean ? "true" : "false"; break;
    case ws::Data::Kind::Number: out += ws::formatNumber(d.number); break;
    case ws::Data::Kind::String: out += ws::quoteText(d.text); break;
    case ws::Data::Kind::Array:
        if (d.items.empty()) { out += "[]"; break; }
        if (flat(d)) {
            out += "[";
            for (size_t i = 0; i < d.items.size(); ++i) {
                if (i) out += ", ";
                write(d.items[i], depth + 1, out);
            }
            out += "]";
            break;
        }
        out += "[\n";
        for (size_t i = 0; i < d.items.size(); ++i) {
            out += pad;
            write(d.items[i], depth + 1, out);
            out += i + 1 < d.items.size() ? ",\n" : "\n";
        }
        out += close + "]";
        break;
    case ws::Data::Kind::Object:
        if (d.fields.empty()) { out += "{}"; break; }
        out += "{\n";
        for (size_t i = 0; i < d.fields.size(); ++i) {
            out += pad + ws::quoteText(d.fields[i].first) + ": ";
            write(d.fields[i].second, depth + 1, out);
            out += i + 1 < d.fields.size() ? ",\n" : "\n";
        }
        out += close + "}";
        break;
    }
}

// ---- compact layout -----------------------------------------------------------------------

constexpr size_t kCompactWidth = 110;

/// The shortest text that reads back to `v`, with a decimal point or an exponent.
std::string realText(double v) {
    if (v == 0) return std::signbit(v) ? "-0.0" : "0.0";
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that read back exactly, such as
    // 1.2345e+03 for 1234.5. The code below splits that into sign, digits "12345" and exponent 3
    // and places the point itself. The value must be finite, since the split relies on finding the
    // 'e'.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    std::string sign;
    if (s[0] == '-') {
        sign = "-";
        s.erase(0, 1);
    }
    const size_t e = s.find('e');
    const int exp = std::atoi(s.c_str() + e + 1);
    std::string digits = s.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the point after the first digit
    std::string out;
    // Very large and very small values keep the exponent form: 1e16 becomes 1e+16 and 0.00001
    // becomes 1e-05, while 0.0001 is still written out. The exponent alone marks them as reals, so
    // a single digit gets no point.
    if (exp >= 16 || exp < -4) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        out += ex;
    } else if (exp >= 0) {
        // `whole` is the number of digits before the point. For 1500 the digits are "15" and
        // `whole` is 4, so two zeros and ".0" are added; for 1234.5 the point goes after the
        // fourth digit.
        const size_t whole = size_t(exp) + 1;
        if (digits.size() <= whole) out = digits + std::string(whole - digits.size(), '0') + ".0";
        else out = digits.substr(0, whole) + "." + digits.substr(whole);
    } else {
        // For 0.025 the digits are "25" and the exponent is -2, so one zero goes between the point
        // and the digits.
        out = "0." + std::string(size_t(-exp - 1), '0') + digits;
    }
    return sign + out;
}

std::string compactString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        // Plain char may be signed, and then the bytes of a UTF-8 character would be negative and
        // pass for control characters below. As unsigned values they reach the last branch and are
        // copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char u[8];
                std::snprintf(u, sizeof u, "\\u%04x", c);
                out += u;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

std::string compactNumber(const ws::Data& d) {
    // Whole numbers without the mark are written as integers, so 3 gives 3 and 2.5 falls through
    // to realText(). The size limit also keeps the cast within the range of long long.
    if (!isReal(d) && d.number == std::trunc(d.number) && std::abs(d.number) <= 9007199254740992.0)
        return std::to_string(static_cast<long long>(d.number));
    return realText(d.number);
}

/// The whole value on one line.
std::string oneLine(const ws::Data& d) {
    switch (d.kind) {
    case ws::Data::Kind::Null: return "null";
    case ws::Data::Kind::Bool: return d.boolean ? "true" : "false";
    case ws::Data::Kind::Number: return compactNumber(d);
    case ws::Data::Kind::String: return compactString(d.text);
    case ws::Data::Kind::Array: {
        std::string out = "[";
        for (size_t i = 0; i < d.items.size(); ++i) out += (i ? ", " : "") + oneLine(d.items[i]);
        return out + "]";
    }
    case ws::Data::Kind::Object: {
        std::string out = "{";
        for (size_t i = 0; i < d.fields.size(); ++i)
            out += (i ? ", " : "") + compactString(d.fields[i].first) + ": " + oneLine(d.fields[i].second);
        return out + "}";
    }
    }
    return "null";
}

/// Characters, not bytes: a UTF-8 continuation byte does not start one.
size_t columns(const std::string& s) {
    size_t n = 0;
    for (char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

// Tries the whole value on one line first and splits it only when that is too wide, then does the
// same for each member one level deeper. At depth 4 a text of 106 characters still fits and one of
// 107 is split. The width counts the indent but not the key in front of the value or the comma
// after it.
std::string compact(const ws::Data& d, size_t depth) {
    std::string flat = oneLine(d);
    if (columns(flat) + depth <= kCompactWidth) return flat;
    const std::string pad(depth, ' ');
    if (d.isObject() && !d.fields.empty()) {
        std::string out = "{\n";
        for (size_t i = 0; i < d.fields.size(); ++i) {
            out += pad + " " + compactString(d.fields[i].first) + ": " + compact(d.fields[i].second, depth + 1);
            out += i + 1 < d.fields.size() ? ",\n" : "\n";
        }
        return out + pad + "}";
    }
    if (d.isArray() && !d.items.empty()) {
        bool numbers = true;
        for (const auto& i : d.items) numbers &= i.isNumber() || i.isBool();
        // Arrays of only numbers and bools stay on one line however long they are.
        if (numbers) return flat;
        std::string out = "[\n";
        for (size_t i = 0; i < d.items.size(); ++i) {
            out += pad + " " + compact(d.items[i], depth + 1);
            out += i + 1 < d.items.size() ? ",\n" : "\n";
        }
        return out + pad + "]";
    }
    // Single values and empty containers have nothing to split, so they may exceed the width.
    return flat;
}

}  // namespace

std::string writeJson(const ws::Data& d, Layout layout) {
    std::string out;
    if (layout == Layout::Compact) out = compact(d, 0);
    else write(d, 0, out);
    out += "\n";
    return out;
}

// Text that does not parse, a missing key and a value that is not an array all end in the same
// message and an empty result. A list that is really empty returns the same without a message, so
// callers cannot tell the two apart by the result.
std::vector<ws::Data> readList(const std::string& path, const char* key) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    ws::DataParseResult doc = ws::parseJson(ss.str());
    const ws::Data* list = doc.ok ? doc.data.find(key) : nullptr;
    if (!list || !list->isArray()) {
        std::cerr << "cannot read the list \"" << key << "\" of " << path << "\n";
        return {};
    }
    // The pointer leads into the local document, so the items are returned as a copy.
    return list->items;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    // The error code keeps this from throwing. A folder that could not be made shows up when the
    // file fails to open, and a path without a folder still works.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Binary mode keeps "\n" as one byte on Windows too, so the same text gives the same file on
    // each platform.
    std::ofstream f(path, std::ios::binary);
    f << text;
    // Writing to a stream that did not open also sets its error state, so this one check covers
    // both the open and the write.
    if (!f) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace scenegen
