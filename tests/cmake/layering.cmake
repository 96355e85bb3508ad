# The game and the engine core never include a third-party header; only engine/backends may.
add_test(NAME layering.no_thirdparty_headers
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/check_layering.cmake.txt)
