// Renderers in scenes: the Renderer base (materials, shared versus per-renderer material,
// visibility), MeshFilter (which mesh) and MeshRenderer (draws the mesh of its MeshFilter, or its
// own). The render module mirrors them into render-server instances every frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;

class Renderer : public Component {
public:
    std::vector<Ref<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The first material as shared with other renderers (may be nullptr).
    Material* sharedMaterial() const;
    void setSharedMaterial(Material* m);
    /// This renderer's own copy of the first material ("NAME (Instance)"), made on first use.
    Material* material();
    void setMaterial(Material* m) { setSharedMaterial(m); }
    /// Seen by any camera at the last visibility pass.
    bool isVisible() const;
    /// World box of what it draws (zero box when nothing).
    Bounds bounds() const;
    /// The mesh it draws, or nullptr.
    virtual Mesh* drawnMesh() const { return nullptr; }

    static void reflect(TypeBuilder<Renderer>& t);

private:
    std::vector<std::unique_ptr<Material>> m_instances;
};

class MeshFilter : public Component {
public:
    Ref<Mesh> mesh;
    static void reflect(TypeBuilder<MeshFilter>& t);
};

class MeshRenderer : public Renderer {
public:
    /// Drawn instead of the MeshFilter's when set.
    Ref<Mesh> mesh;
    Mesh* drawnMesh() const override;
    static void reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace ws
