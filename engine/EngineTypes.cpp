#include "engine/scene/EngineTypes.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"

// Each area registers its components in its own function; the list below calls them in order.
// (area registration headers)
#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiModule.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/physics/PhysicsModule.h"

namespace ws {

namespace {
// Mesh colliders take their triangles from the render layer's meshes: an asset by name, or what
// the object's MeshFilter holds.
bool renderMeshTriangles(const SceneObject& object, const std::string& name, MeshCollider::Triangles& out) {
    Mesh* mesh = nullptr;
    if (!name.empty()) {
        if (Engine::hasCurrent()) mesh = Engine::current().assets().load<Mesh>(name);
    } else if (auto* filter = object.getComponent<MeshFilter>()) {
        mesh = filter->mesh.getOrNull();
    }
    if (!mesh) return false;
    const MeshData& d = mesh->data();
    out = {&d.positions, &d.indices, mesh, (std::uint64_t(d.positions.size()) << 32) | d.indices.size()};
    return true;
}
}  // namespace

void registerEngineTypes(TypeRegistry& types) {
    MeshCollider::setTriangleSource(renderMeshTriangles);
    // (area registration calls)
    registerUiComponents(types);
    registerAnimationComponents(types);
    registerAudioComponents(types);
    registerNavigationComponents(types);
    registerRenderComponents(types);
    registerTerrainRenderComponents(types);
    registerPhysicsComponents(types);
}

}  // namespace ws
