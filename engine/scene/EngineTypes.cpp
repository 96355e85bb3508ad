#include "engine/scene/EngineTypes.h"

#include "engine/core/Reflection.h"

// Each area registers its components in its own function; the list below calls them in order.
// (area registration headers)

namespace ws {

void registerEngineTypes(TypeRegistry& types) {
    (void)types;
    // (area registration calls)
}

}  // namespace ws
