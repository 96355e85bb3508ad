# Each engine folder includes only its own layer and the layers below it (engine/Layers.cmake).
add_test(NAME layering.engine_layers
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/check_engine_layers.cmake.txt)
