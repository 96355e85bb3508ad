/*
 * Keeps a render-server instance in step with a scene component's mesh, material, transform and
 * layer. Setters store the new value and call markChanged(); push() later copies the state to the
 * server, either as a bare matrix or as a full description, and release() gives the instance back.
 * MeshFilter has no instance of its own, so it passes its changes on through the Renderer beside
 * it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Reflection.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneObject.h"

namespace ws {

Material* Renderer::sharedMaterial() const { return materials.empty() ? nullptr : materials[0].getOrNull(); }

void Renderer::setSharedMaterial(Material* m) {
    if (materials.empty()) materials.emplace_back();
    materials[0] = Ref<Material>(m);
    markChanged();
}

// The slot is compared with the copies in m_instances, so a second call finds the first call's
// copy and returns the same pointer. Otherwise the shared material is copied, m_instances owns the
// copy and the slot is redirected to it, leaving other renderers' material alone.
Material* Renderer::material(size_t index) {
    Material* shared = index < materials.size() ? materials[index].getOrNull() : nullptr;
    if (!shared) return nullptr;
    for (const auto& own : m_instances)
        if (own.get() == shared) return shared;
    m_instances.push_back(shared->instance());
    materials[index] = Ref<Material>(m_instances.back().get());
    markChanged();
    return m_instances.back().get();
}

bool Renderer::isVisible() const {
    RenderModule* m = currentRenderModule();
    if (!m) return false;
    InstanceId id = m->instanceOf(*this);
    return id && m->server().isVisible(id);
}

Bounds Renderer::bounds() const {
    Mesh* mesh = drawnMesh();
    if (!mesh) return {};
    return transformBounds(mesh->bounds(), transform().localToWorld());
}

void Renderer::push(RenderModule& m, uint8_t changes) {
    RenderServer& s = m.server();
    // A move alone (and no new layer) only needs the new matrix.
    if (changes == MovedOnly && m_instance && m_layer == object().layer() && s.setInstanceTransform(m_instance, transform().localToWorld()))
        return;
    // Also reached when the server refuses the matrix, so a handle it no longer knows falls
    // through to createInstance() below.
    InstanceDesc d;
    d.mesh = m.meshId(drawnMesh());
    d.material = m.materialId(sharedMaterial());
    d.world = transform().localToWorld();
    // Remembered so that a later move can tell whether the layer changed too, which needs the full
    // description.
    d.layer = m_layer = object().layer();
    // Without a mesh the instance is kept but hidden.
    d.visible = isActiveAndEnabled() && d.mesh;
    d.castsShadow = castShadows;
    if (s.instance(m_instance)) {
        s.setInstance(m_instance, d);
    } else {
        m_instance = s.createInstance(d);
        m.mapInstance(m_instance, *this);
    }
    movesGoTo(m_instance);
}

void Renderer::release(RenderModule& m) {
    if (!m_instance) return;
    // Moves are detached while the handle is still valid; clearing it at the end makes a second
    // release() return early.
    movesGoTo({});
    m.server().freeInstance(m_instance);
    m.unmapInstance(m_instance);
    m_instance = {};
}

void Renderer::reflect(TypeBuilder<Renderer>& t) {
    t.field("materials", &Renderer::materials).field("castShadows", &Renderer::castShadows).field("receiveShadows", &Renderer::receiveShadows);
}

void MeshFilter::setMesh(Mesh* m) {
    mesh = Ref<Mesh>(m);
    if (auto* r = object().getComponent<Renderer>()) r->markChanged();
}

void MeshFilter::onEnable() {
    if (auto* r = object().getComponent<Renderer>()) r->markChanged();
}

void MeshFilter::reflect(TypeBuilder<MeshFilter>& t) { t.field("mesh", &MeshFilter::mesh); }

Mesh* MeshRenderer::drawnMesh() const {
    if (Mesh* m = mesh.getOrNull()) return m;
    if (auto* f = object().getComponent<MeshFilter>()) return f->mesh.getOrNull();
    return nullptr;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) { t.field("mesh", &MeshRenderer::mesh); }

}  // namespace ws
