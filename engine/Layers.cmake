# The engine's layers, lowest first, each with the layers it builds on directly. A layer may
# include its own headers and those of every layer it reaches through this table, never one above.
# Read by engine/CMakeLists.txt (one library a layer) and by the include check in tests/cmake.
set(WS_ENGINE_LAYERS math core scene input terrain audio services ui physics navigation render animation platform)
set(WS_LAYER_USES_math "")
set(WS_LAYER_USES_core math)
set(WS_LAYER_USES_scene core)
set(WS_LAYER_USES_input scene)
set(WS_LAYER_USES_terrain scene)
set(WS_LAYER_USES_audio scene)
set(WS_LAYER_USES_services scene)
set(WS_LAYER_USES_ui input)
set(WS_LAYER_USES_physics terrain)
set(WS_LAYER_USES_navigation terrain)
set(WS_LAYER_USES_render ui terrain)
set(WS_LAYER_USES_animation render)
set(WS_LAYER_USES_platform services ui)

# Includes that cross the table today, file by file, with the reason; nothing else may.
set(WS_LAYER_EXCEPTIONS
  # old spelling kept for the code that still includes it
  "engine/core/Reflection.h>engine/scene/Reflection.h"
)

# Every layer `layer` may include (itself and everything below it in the table) into `out`.
function(ws_layer_reach layer out)
  set(reach ${layer})
  set(todo ${WS_LAYER_USES_${layer}})
  while(todo)
    list(POP_FRONT todo l)
    if(NOT l IN_LIST reach)
      list(APPEND reach ${l})
      list(APPEND todo ${WS_LAYER_USES_${l}})
    endif()
  endwhile()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()
