/*
 * Defines the global GL function pointers and fills them by name in one pass over the header's
 * list, reporting the outcome to the caller.
 */
#include "engine/backends/GlLoader.h"

#include <string>

#include "engine/core/Log.h"

#define WS_GL_DEFINE(type, name) type ws_##name = nullptr;
WS_GL_FUNCTIONS(WS_GL_DEFINE)
#undef WS_GL_DEFINE

namespace ws {

bool loadGlFunctions(GlProcLoader loader) {
    if (!loader) {
        Log::error("GL: no function loader");
        return false;
    }
    std::string missing;
// The name is only pasted or stringized, so glClear stays "glClear" here despite its alias macro.
#define WS_GL_LOAD(type, name)                                              \
    ws_##name = reinterpret_cast<type>(loader(#name));                      \
    if (!ws_##name) missing += std::string(missing.empty() ? "" : ", ") + #name;
    WS_GL_FUNCTIONS(WS_GL_LOAD)
#undef WS_GL_LOAD
    if (!missing.empty()) {
        Log::error("GL: missing functions: " + missing);
        return false;
    }
    return true;
}

}  // namespace ws
