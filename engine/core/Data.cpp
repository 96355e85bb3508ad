#include "engine/core/Data.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ws {
namespace {

// Builds the tree straight from the reader's events, with an explicit stack, so a deep document
// costs no native stack; nesting past kMaxDepth is refused (freeing such a tree would recurse).
class DataBuilder : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    static constexpr size_t kMaxDepth = 256;

    Data root;
    std::string error;
    size_t errorByte = 0;
    bool tooDeep = false;

    bool null() override { return put({}); }
    bool boolean(bool v) override { return put(Data::makeBool(v)); }
    bool number_integer(number_integer_t v) override { return put(Data::makeNumber(double(v))); }
    bool number_unsigned(number_unsigned_t v) override { return put(Data::makeNumber(double(v))); }
    bool number_float(number_float_t v, const string_t&) override { return put(Data::makeNumber(v)); }
    bool string(string_t& v) override { return put(Data::makeString(std::move(v))); }
    bool binary(binary_t&) override { return put({}); }
    bool start_object(std::size_t) override { return open(Data::makeObject()); }
    bool key(string_t& k) override {
        m_key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Data::makeArray()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) override {
        errorByte = byte;
        // The library's message is "[kind] reason" or "[kind] parse error at ...: reason"; the
        // place is reported apart, so only the reason is kept.
        std::string what = e.what();
        if (auto bracket = what.find("] "); bracket != std::string::npos) what.erase(0, bracket + 2);
        if (what.rfind("parse error", 0) == 0)
            if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
        error = what;
        return false;
    }

private:
    std::vector<Data*> m_stack;
    std::string m_key;

    Data* place(Data d) {
        if (m_stack.empty()) {
            root = std::move(d);
            return &root;
        }
        Data& parent = *m_stack.back();
        if (parent.isArray()) {
            parent.items.push_back(std::move(d));
            return &parent.items.back();
        }
        parent.fields.push_back({std::move(m_key), std::move(d)});
        return &parent.fields.back().second;
    }
    bool put(Data d) {
        place(std::move(d));
        return true;
    }
    bool open(Data d) {
        if (m_stack.size() >= kMaxDepth) {
            tooDeep = true;
            return false;
        }
        m_stack.push_back(place(std::move(d)));
        return true;
    }
    bool close() {
        m_stack.pop_back();
        return true;
    }
};

void setPlace(DataParseResult& r, std::string_view text, size_t byte) {
    // The byte offset becomes a line and column, which is what a person editing the file needs.
    size_t at = std::min<size_t>(byte > 0 ? byte - 1 : 0, text.size());
    int line = 1, col = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
    }
    r.line = line;
    r.column = col;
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
    DataBuilder builder;
    bool ok = nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &builder);
    if (ok) {
        r.data = std::move(builder.root);
        r.ok = true;
        return r;
    }
    if (builder.tooDeep) {
        r.error = "nested deeper than " + std::to_string(DataBuilder::kMaxDepth) + " levels";
        // Find where the limit was crossed by counting brackets outside strings.
        size_t depth = 0, byte = 0;
        bool inString = false, escaped = false;
        for (; byte < text.size(); ++byte) {
            char c = text[byte];
            if (inString) {
                if (escaped) escaped = false;
                else if (c == '\\') escaped = true;
                else if (c == '"') inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > DataBuilder::kMaxDepth) break;
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        setPlace(r, text, byte + 1);
    } else {
        r.error = builder.error;
        setPlace(r, text, builder.errorByte);
    }
    return r;
}

std::string toJson(const Data& d) { return toJsonValue(d).dump(); }

std::string formatNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Whole numbers print whole and exact ("100000", not "1e+05"), up to where doubles stop being exact.
    if (v == std::trunc(v) && std::abs(v) <= 9007199254740992.0) return std::to_string(static_cast<long long>(v));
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
