#include "engine/scene/EngineTypes.h"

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

void registerEngineTypes(TypeRegistry& types) {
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
