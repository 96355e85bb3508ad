/*
 * Keeps a mesh's triangles and an optional simpler far version, and uploads both to a render
 * server when asked for an id. setData and setFar raise one shared revision; serverId compares it
 * with the revision last sent, creates or updates the near mesh and lets syncFar attach the far
 * one. The static functions just produce data, from a named primitive or a parsed model file, and
 * it takes effect once passed to setData or setFar.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderServer.h"
#include "engine/render/TextLayout.h"

namespace ws {
namespace {

bool floats(const Data* d, float* out, size_t n) {
    if (!d || !d->isArray() || d->items.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!d->items[i].isNumber()) return false;
        out[i] = float(d->items[i].number);
    }
    return true;
}

}  // namespace

void Mesh::setData(MeshData data) {
    data.validate();
    // The bounds are taken before the move, which may leave data without its contents.
    m_bounds = data.bounds();
    m_data = std::move(data);
    ++m_revision;
}

void Mesh::setFar(std::optional<Far> far) {
    if (far) far->data.validate();
    m_far = std::move(far);
    ++m_revision;
}

// An empty mesh returns a default id without touching the server. Otherwise syncFar runs last in
// both branches, since it attaches the far mesh to m_id and needs that id to exist.
MeshId Mesh::serverId(RenderServer& server) {
    if (m_data.indices.empty()) return {};
    if (m_server != &server || !server.meshData(m_id)) {
        m_server = &server;
        m_id = server.createMesh(m_data);
        m_syncedRevision = m_revision;
        syncFar(server);
    } else if (m_syncedRevision != m_revision) {
        server.updateMesh(m_id, m_data);
        m_syncedRevision = m_revision;
        syncFar(server);
    }
    return m_id;
}

void Mesh::syncFar(RenderServer& server) {
    const MeshLod* now = server.meshLod(m_id);
    if (!m_far) {
        if (now) server.setMeshLod(m_id, {});
        return;
    }
    // With empty far data, lod.far keeps its default id while below, centre and radius are still
    // sent, which is how a model vanishes when small.
    MeshLod lod{{}, m_far->below, m_far->centre, m_far->radius};
    bool made = false;
    if (!m_far->data.indices.empty()) {
        if (now && server.meshData(now->far)) {
            server.updateMesh(now->far, m_far->data);
            lod.far = now->far;
        } else {
            lod.far = server.createMesh(m_far->data);
            made = true;
        }
    }
    // If the server refuses the lod, a mesh made in this call would have no owner, so it is freed.
    // A reused one still belongs to the lod already in place and is left alone.
    if (!server.setMeshLod(m_id, lod) && made) server.freeMesh(lod.far);
}

bool Mesh::primitive(const std::string& name, MeshData& out) {
    if (name == "cube" || name == "box") out = MeshBuilder::box();
    else if (name == "sphere") out = MeshBuilder::sphere();
    else if (name == "capsule") out = MeshBuilder::capsule();
    else if (name == "cylinder") out = MeshBuilder::cylinder();
    else if (name == "cone") out = MeshBuilder::cone();
    else if (name == "plane") out = MeshBuilder::plane();
    else if (name == "quad") {
        // A 1 x 1 quad facing -z (towards a camera looking along +z), like a sprite card.
        out = MeshBuilder::plane({1, 1}, 1);
        MeshBuilder b;
        b.append(out, Vec3{}, Quat::euler(-90, 0, 0));
        out = b.build();
    } else {
        return false;
    }
    return true;
}

namespace {

MeshData composeParts(const Data& parts, const std::string& file, const std::string& key) {
    MeshBuilder b;
    // Too many parts rejects the whole list, not just the excess: 257 parts give an empty mesh.
    if (parts.items.size() > Mesh::kMaxModelParts) {
        Log::error(file + ": " + std::to_string(parts.items.size()) + " parts, more than the " +
                   std::to_string(Mesh::kMaxModelParts) + " a model may have");
        return {};
    }
    for (size_t i = 0; i < parts.items.size(); ++i) {
        const Data& p = parts.items[i];
        std::string where = file + ": " + key + "[" + std::to_string(i) + "]";
        std::string shape = p.getString("shape");
        float radius = float(p.getNumber("radius", 0.5)), height = float(p.getNumber("height", 1.0));
        // Subdivision is what content can blow up: a million segments is gigabytes of vertices.
        int segments = math::saturateToInt(p.getNumber("segments", 8));
        // At the cap of 256 a sphere has 257 x 129 = 33153 vertices. Counts that are too low,
        // negative ones included, pass here and are raised by the max calls below.
        if (segments > Mesh::kMaxModelSegments) {
            Log::error(where + ": segments " + std::to_string(segments) + " is more than " +
                       std::to_string(Mesh::kMaxModelSegments) + "; using " + std::to_string(Mesh::kMaxModelSegments));
            segments = Mesh::kMaxModelSegments;
        }
        float size[3] = {1, 1, 1}, pos[3] = {0, 0, 0}, rot[3] = {0, 0, 0}, scl[3] = {1, 1, 1};
        if (p.find("size") && !floats(p.find("size"), size, 3)) Log::error(where + ": size must be [x, y, z]");
        if (p.find("position") && !floats(p.find("position"), pos, 3)) Log::error(where + ": position must be [x, y, z]");
        if (p.find("rotation") && !floats(p.find("rotation"), rot, 3)) Log::error(where + ": rotation must be [x, y, z] degrees");
        if (p.find("scale") && !floats(p.find("scale"), scl, 3)) Log::error(where + ": scale must be [x, y, z]");
        Color color = Color::white();
        if (const Data* c = p.find("color"); c && !(c->isString() && TextLayout::parseColor(c->text, color)))
            Log::error(where + ": color must be \"#RRGGBB\" or a colour name");
        MeshData m;
        // Rings follow from segments: the default 8 gives a sphere 4 rings and each capsule cap 2.
        // A capsule is made at least 2 * radius tall, at which point it is a sphere. A plane takes
        // its z extent from size[2] and ignores size[1].
        if (shape == "box") m = MeshBuilder::box({size[0], size[1], size[2]});
        else if (shape == "sphere") m = MeshBuilder::sphere(radius, std::max(segments, 3), std::max(segments / 2, 2));
        else if (shape == "capsule") m = MeshBuilder::capsule(radius, std::max(height, 2 * radius), std::max(segments, 3), std::max(segments / 4, 2));
        else if (shape == "cylinder") m = MeshBuilder::cylinder(radius, height, std::max(segments, 3));
        else if (shape == "cone") m = MeshBuilder::cone(radius, height, std::max(segments, 3));
        else if (shape == "plane") m = MeshBuilder::plane({size[0], size[2]});
        else {
            Log::error(where + ": unknown shape '" + shape + "'");
            // An unknown shape drops the part; a malformed vector or colour above is logged and
            // the part is still built.
            continue;
        }
        b.append(m, Vec3{pos[0], pos[1], pos[2]}, Quat::euler(rot[0], rot[1], rot[2]), Vec3{scl[0], scl[1], scl[2]}, color);
    }
    return b.build();
}

}  // namespace

MeshData Mesh::fromModel(const Data& d, const std::string& file) {
    const Data* parts = d.find("parts");
    if (!parts || !parts->isArray()) {
        Log::error(file + ": a model needs a \"parts\" array");
        return {};
    }
    return composeParts(*parts, file, "parts");
}

std::optional<Mesh::Far> Mesh::farFromModel(const Data& d, const std::string& file) {
    const Data* far = d.find("far");
    if (!far) return std::nullopt;
    const Data* parts = far->find("parts");
    Far out;
    float centre[3] = {0, 0, 0};
    out.below = float(far->getNumber("below", 0));
    out.radius = float(far->getNumber("radius", 0));
    const bool centreOk = !far->find("centre") || floats(far->find("centre"), centre, 3);
    // The ranges are written as negated tests so that NaN fails too. A missing below or radius
    // reads as 0 and is rejected, while below 0.1 with radius 2 and no centre passes, centred on
    // the origin.
    if (!parts || !parts->isArray() || !(out.below > 0 && out.below <= 1) || !(out.radius > 0) || !std::isfinite(out.radius) ||
        !centreOk) {
        Log::error(file + ": \"far\" needs a \"parts\" array, \"below\" in (0, 1], a positive \"radius\" and a "
                   "\"centre\" [x, y, z]; drawn without it");
        return std::nullopt;
    }
    out.centre = {centre[0], centre[1], centre[2]};
    out.data = composeParts(*parts, file, "far.parts");
    return out;
}

}  // namespace ws
