// Renderers in scenes: the Renderer base (materials, shared versus per-renderer material,
// visibility), MeshFilter (which mesh) and MeshRenderer (draws the mesh of its MeshFilter, or its
// own). An enabled renderer holds a render-server instance and pushes it when it moved or when a
// setter changed what it draws; after writing the public fields directly, call markChanged().
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderProxy.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;

class Renderer : public Component, public RenderProxy {
private:
    // First, beside the proxy's own fields: a move reads only these.
    InstanceId m_instance;
    int m_layer = 0;  // as last pushed

public:
    Renderer() : RenderProxy(false) {}
    ~Renderer() override { withdraw(); }
    std::vector<Ref<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The first material as shared with other renderers (may be nullptr).
    Material* sharedMaterial() const;
    void setSharedMaterial(Material* m);
    /// This renderer's own copy of material `index` ("NAME (Instance)"), made on first use;
    /// nullptr when there is none at that index.
    Material* material(size_t index = 0);
    void setMaterial(Material* m) { setSharedMaterial(m); }
    /// Seen by any camera at the last visibility pass.
    bool isVisible() const;
    /// World box of what it draws (zero box when nothing).
    Bounds bounds() const;
    /// The mesh it draws, or nullptr.
    virtual Mesh* drawnMesh() const { return nullptr; }
    void setCastShadows(bool on) { castShadows = on; markChanged(); }

    void onEnable() override { enlist(*this); }
    void onDisable() override { withdraw(); }

    static void reflect(TypeBuilder<Renderer>& t);

protected:
    void push(RenderModule& m, uint8_t changes) override;
    void release(RenderModule& m) override;

private:
    friend class RenderModule;
    std::vector<std::unique_ptr<Material>> m_instances;
};

class MeshFilter : public Component {
public:
    Ref<Mesh> mesh;
    void setMesh(Mesh* m);
    /// A filter arriving after its renderer changes what the renderer draws.
    void onEnable() override;
    static void reflect(TypeBuilder<MeshFilter>& t);
};

class MeshRenderer : public Renderer {
public:
    /// Drawn instead of the MeshFilter's when set.
    Ref<Mesh> mesh;
    void setMesh(Mesh* m) { mesh = Ref<Mesh>(m); markChanged(); }
    Mesh* drawnMesh() const override;
    static void reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace ws
