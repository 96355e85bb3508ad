// A mesh asset: triangles for renderers. Built-in names give primitives ("cube", "sphere",
// "capsule", "cylinder", "cone", "plane", "quad"); other names are model descriptions in
// content/models/NAME.json: a list of tinted, transformed primitives composed into one mesh.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Asset.h"
#include "engine/render/RenderTypes.h"

namespace ws {

class RenderServer;
struct Data;

class Mesh : public Asset {
public:
    /// Replaces the triangles (uploaded again on next use).
    void setData(MeshData data);
    const MeshData& data() const { return m_data; }
    Bounds bounds() const { return m_bounds; }
    /// Its id on `server`, uploading when it changed (with its far mesh); none for an empty mesh.
    MeshId serverId(RenderServer& server);

    /// The simpler mesh drawn instead when this one is small on screen (as MeshLod says); an
    /// empty one draws nothing then.
    struct Far {
        MeshData data;
        float below = 0;
        Vec3 centre;
        float radius = 0;
    };
    void setFar(std::optional<Far> far);
    const std::optional<Far>& far() const { return m_far; }

    /// A built-in primitive by name; false for an unknown name.
    static bool primitive(const std::string& name, MeshData& out);
    /// Composes a model description: {"parts": [{"shape", "size" | "radius", "height",
    /// "segments", "position", "rotation", "scale", "color"}]}. Bad parts are logged and skipped.
    static MeshData fromModel(const Data& d, const std::string& file);
    /// The model's optional far mesh: {"far": {"parts": [...], "below", "centre", "radius"}}
    /// (parts may be empty). A bad one is logged and left out.
    static std::optional<Far> farFromModel(const Data& d, const std::string& file);
    /// Caps on what a model file may ask for; more is an error (segments are cut down to the cap).
    static constexpr int kMaxModelSegments = 256;
    static constexpr std::size_t kMaxModelParts = 256;

private:
    void syncFar(RenderServer& server);

    MeshData m_data;
    std::optional<Far> m_far;
    Bounds m_bounds;
    uint32_t m_revision = 1;
    uint32_t m_syncedRevision = 0;
    MeshId m_id;
    const RenderServer* m_server = nullptr;
};

}  // namespace ws
