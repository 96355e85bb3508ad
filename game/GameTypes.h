// Registration of every game component type (after the engine's).
#pragma once

namespace ws {
class TypeRegistry;
}

namespace wildscope {

void registerGameTypes(ws::TypeRegistry& types);

}  // namespace wildscope
