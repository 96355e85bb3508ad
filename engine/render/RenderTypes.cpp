/*
 * Does the computing behind the plain render data: keys and comparison of material looks, mesh
 * boxes and repair, and the fog curve. lookKey() and sameLook() cover the same fields, so a field
 * added to one belongs in the other too. Equal keys only suggest equal looks, since hashes can
 * collide; sameLook() compares the fields themselves. MeshData::validate() edits the mesh in
 * place, and its later steps rely on the earlier ones.
 */
#include "engine/render/RenderTypes.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace ws {
namespace {

struct LookHash {
    uint64_t h = 1469598103934665603ull;
    // Xor comes before the multiply, so the order of the values counts and callers must feed
    // fields in a fixed order.
    void add(uint64_t v) { h = (h ^ v) * 1099511628211ull; }
    void add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        add(uint64_t(bits));
    }
    void add(Color c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(const std::string& s) { add(uint64_t(std::hash<std::string>{}(s))); }
};

}  // namespace

uint64_t lookKey(const MaterialDesc& m) {
    LookHash h;
    h.add(uint64_t(m.shader));
    h.add(m.color);
    h.add(m.texture.key());
    h.add(m.textureScale.x), h.add(m.textureScale.y), h.add(m.textureOffset.x), h.add(m.textureOffset.y);
    // The maps iterate in name order, so the order in which properties were set does not change
    // the key.
    for (const auto& [n, v] : m.floats) h.add(n), h.add(v);
    for (const auto& [n, v] : m.colors) h.add(n), h.add(v);
    for (const auto& [n, v] : m.textures) h.add(n), h.add(v.key());
    h.add(uint64_t(m.doubleSided));
    // This gives up the lowest bit: hashes 6 and 7 both become 7.
    return h.h | 1;  // never 0, which stands for no material
}

bool sameLook(const MaterialDesc& a, const MaterialDesc& b) {
    return a.shader == b.shader && a.color == b.color && a.texture == b.texture && a.textureScale == b.textureScale &&
           a.textureOffset == b.textureOffset && a.floats == b.floats && a.colors == b.colors && a.textures == b.textures &&
           a.doubleSided == b.doubleSided;
}

Bounds MeshData::bounds() const {
    if (positions.empty()) return {};
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Centre and half size: x from -1 to 3 gives 1 and 2.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool MeshData::validate(std::string* problem) {
    bool ok = true;
    auto note = [&](const char* what) {
        // Only the first problem is kept, because ok is already false for later ones.
        if (problem && ok) *problem = what;
        ok = false;
    };
    const size_t n = positions.size();
    for (Vec3& p : positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            note("non-finite position replaced by the origin");
            // Replaced, not erased, so the indices still name the same vertices.
            p = {};
        }
    }
    if (indices.size() % 3 != 0) {
        note("index count is not a multiple of three; the tail was dropped");
        indices.resize(indices.size() - indices.size() % 3);
    }
    // Drop whole triangles that point past the vertex list rather than drawing garbage.
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n) {
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        } else {
            note("triangles with out-of-range indices were dropped");
        }
    }
    indices.swap(kept);
    if (!normals.empty() && normals.size() != n) { note("normal count differs from position count"); normals.clear(); }
    if (!uvs.empty() && uvs.size() != n) { note("uv count differs from position count"); uvs.clear(); }
    if (!colors.empty() && colors.size() != n) { note("colour count differs from position count"); colors.clear(); }
    // Also reached when normals of the wrong size were cleared above. Merely absent normals leave
    // ok true.
    if (normals.empty()) {
        // Area-weighted smooth normals.
        normals.assign(n, Vec3{});
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
            // Left at full length, which is twice the triangle's area: legs of 1 and 2 add a
            // normal of length 2.
            Vec3 fn = cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) normals[indices[i + k]] += fn;
        }
        for (Vec3& v : normals) {
            v = v.normalized();
            // A vertex no triangle uses has a zero sum and no direction, so it gets up.
            if (v.sqrLength() < 0.5f) v = Vec3::up();
        }
    }
    if (uvs.empty()) uvs.assign(n, Vec2{});
    if (colors.empty()) colors.assign(n, Color::white());
    return ok;
}

float FogDesc::amountAt(float d) const {
    if (!enabled) return 0.0f;
    d = std::max(d, 0.0f);
    float keep = 1.0f;
    switch (mode) {
        case FogMode::Linear:
            // With start 100 and end 300, d 150 keeps 0.75, so the fog is 0.25. An end not beyond
            // the start would divide by zero or flip the ramp, so the fog becomes a step at end.
            keep = end > start ? (end - d) / (end - start) : (d < end ? 1.0f : 0.0f);
            break;
        case FogMode::Exponential: keep = std::exp(-density * d); break;
        case FogMode::ExponentialSquared: keep = std::exp(-(density * d) * (density * d)); break;
    }
    return 1.0f - math::clamp01(keep);
}

}  // namespace ws
