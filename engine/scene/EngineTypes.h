// Registration of every engine component type into a registry. The game adds its own types after.
#pragma once

namespace ws {

class TypeRegistry;

/// Registers the engine's component types (UI, rendering, audio, physics, navigation, animation).
void registerEngineTypes(TypeRegistry& types);

}  // namespace ws
