# Every static of a game class is put back by resetGameState(), so no test sees another's state.
add_test(NAME game_state.every_static_is_reset
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/check_game_state.cmake.txt)
