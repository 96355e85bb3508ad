#include "tools/scenebuilder/SceneDoc.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace scenegen {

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

Obj::Obj(std::string name) : m_name(std::move(name)), m_d(ws::Data::makeObject()) { m_d.set("name", ws::Data::makeString(m_name)); }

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
Obj& Obj::pos(ws::Vec3 p) { m_d.set("position", V(round3(p)).d); return *this; }
Obj& Obj::rot(ws::Vec3 e) { m_d.set("rotation", V(round3(e)).d); return *this; }
Obj& Obj::scale(ws::Vec3 s) { m_d.set("scale", V(round3(s)).d); return *this; }

Obj& Obj::comp(const std::string& type, ws::Data fields, bool enabled) {
    ws::Data c = ws::Data::makeObject();
    c.set("type", ws::Data::makeString(type));
    if (!enabled) c.set("enabled", ws::Data::makeBool(false));
    if (!fields.isNull()) c.set("fields", std::move(fields));
    m_components.push_back(std::move(c));
    return *this;
}

Obj& Obj::child(const Obj& c) { m_children.push_back(c.data()); return *this; }

Obj& Obj::override(const std::string& path, const std::string& component, ws::Data fields) {
    m_overrides.push_back(rec({{"path", path}, {"component", component}, {"fields", fields}}));
    return *this;
}

ws::Data Obj::data() const {
    ws::Data d = m_d;
    if (!m_components.empty()) d.set("components", list(m_components));
    if (!m_overrides.empty()) d.set("overrides", list(m_overrides));
    if (!m_children.empty()) d.set("children", list(m_children));
    return d;
}

namespace {

bool flat(const ws::Data& d) {
    if (!d.isArray() || d.items.size() > 16) return false;
    for (const auto& i : d.items)
        if (!(i.isNumber() || i.isBool() || (i.isString() && i.text.size() < 24))) return false;
    return true;
}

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

}  // namespace

std::string writeJson(const ws::Data& d) {
    std::string out;
    write(d, 0, out);
    out += "\n";
    return out;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream f(path, std::ios::binary);
    f << text;
    if (!f) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace scenegen
