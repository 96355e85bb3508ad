// A small document tree (null, bool, number, string, array, object) that scene files, play scripts
// and reflection share, so no engine header needs to know the JSON library.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ws {

struct DataField;

struct Data {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Data> items;                            // Array
    std::vector<DataField> fields;                      // Object, in file order

    static Data makeBool(bool b);
    static Data makeNumber(double n);
    static Data makeString(std::string s);
    static Data makeArray();
    static Data makeObject();

    bool isNull() const { return kind == Kind::Null; }
    bool isBool() const { return kind == Kind::Bool; }
    bool isNumber() const { return kind == Kind::Number; }
    bool isString() const { return kind == Kind::String; }
    bool isArray() const { return kind == Kind::Array; }
    bool isObject() const { return kind == Kind::Object; }

    /// Member of an object, or nullptr.
    const Data* find(std::string_view key) const;
    Data& set(std::string key, Data value);
    std::string getString(std::string_view key, std::string def = {}) const;
    double getNumber(std::string_view key, double def = 0) const;
    bool getBool(std::string_view key, bool def = false) const;
};

// A named member; a struct rather than std::pair so the vector above may name it while Data is
// still incomplete (the standard allows that for vector, not for pair).
struct DataField {
    std::string first;
    Data second;
};

inline Data Data::makeBool(bool b) { Data d; d.kind = Kind::Bool; d.boolean = b; return d; }
inline Data Data::makeNumber(double n) { Data d; d.kind = Kind::Number; d.number = n; return d; }
inline Data Data::makeString(std::string s) { Data d; d.kind = Kind::String; d.text = std::move(s); return d; }
inline Data Data::makeArray() { Data d; d.kind = Kind::Array; return d; }
inline Data Data::makeObject() { Data d; d.kind = Kind::Object; return d; }

inline const Data* Data::find(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}
inline Data& Data::set(std::string key, Data value) {
    for (auto& [k, v] : fields)
        if (k == key) return v = std::move(value);
    fields.push_back({std::move(key), std::move(value)});
    return fields.back().second;
}
inline std::string Data::getString(std::string_view key, std::string def) const {
    const Data* d = find(key);
    return d && d->isString() ? d->text : def;
}
inline double Data::getNumber(std::string_view key, double def) const {
    const Data* d = find(key);
    return d && d->isNumber() ? d->number : def;
}
inline bool Data::getBool(std::string_view key, bool def) const {
    const Data* d = find(key);
    return d && d->isBool() ? d->boolean : def;
}

/// Result of parsing a document: the tree, or an error with its line and column.
struct DataParseResult {
    bool ok = false;
    Data data;
    std::string error;
    int line = 0, column = 0;
};

/// Parses JSON text.
DataParseResult parseJson(std::string_view text);
/// Writes a tree as compact JSON.
std::string toJson(const Data& d);

/// Numbers in the shortest form that reads back to the same float ("1e-07", "0.5", "3").
std::string formatNumber(double v);
/// A text in double quotes with \" and \\ escaped.
std::string quoteText(std::string_view s);

}  // namespace ws
