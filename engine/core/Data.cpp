#include "engine/core/Data.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ws {
namespace {

Data fromJson(const nlohmann::ordered_json& j) {
    using V = nlohmann::ordered_json::value_t;
    switch (j.type()) {
        case V::null: return {};
        case V::boolean: return Data::makeBool(j.get<bool>());
        case V::number_integer:
        case V::number_unsigned:
        case V::number_float: return Data::makeNumber(j.get<double>());
        case V::string: return Data::makeString(j.get<std::string>());
        case V::array: {
            Data d = Data::makeArray();
            d.items.reserve(j.size());
            for (const auto& e : j) d.items.push_back(fromJson(e));
            return d;
        }
        case V::object: {
            Data d = Data::makeObject();
            for (auto it = j.begin(); it != j.end(); ++it) d.fields.emplace_back(it.key(), fromJson(it.value()));
            return d;
        }
        default: return {};
    }
}

nlohmann::ordered_json toJsonValue(const Data& d) {
    switch (d.kind) {
        case Data::Kind::Null: return nullptr;
        case Data::Kind::Bool: return d.boolean;
        case Data::Kind::Number: return d.number;
        case Data::Kind::String: return d.text;
        case Data::Kind::Array: {
            auto a = nlohmann::ordered_json::array();
            for (const auto& e : d.items) a.push_back(toJsonValue(e));
            return a;
        }
        case Data::Kind::Object: {
            auto o = nlohmann::ordered_json::object();
            for (const auto& [k, v] : d.fields) o[k] = toJsonValue(v);
            return o;
        }
    }
    return nullptr;
}

}  // namespace

DataParseResult parseJson(std::string_view text) {
    DataParseResult r;
    try {
        auto j = nlohmann::ordered_json::parse(text.begin(), text.end());
        r.data = fromJson(j);
        r.ok = true;
    } catch (const nlohmann::json::parse_error& e) {
        // The byte offset becomes a line and column, which is what a person editing the file needs.
        size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        int line = 1, col = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
        }
        r.line = line;
        r.column = col;
        // The library's message ends with the reason after its last ": ".
        std::string what = e.what();
        auto detail = what.rfind(": ");
        r.error = detail != std::string::npos && detail + 2 < what.size() ? what.substr(detail + 2) : what;
    }
    return r;
}

std::string toJson(const Data& d) { return toJsonValue(d).dump(); }

std::string formatNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Values held as float print as the shortest text that reads back to that float.
    float f = float(v);
    if (double(f) == v || std::abs(double(f) - v) <= std::abs(v) * 1e-7) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, f);
        return std::string(buf, res.ptr);
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string quoteText(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace ws
