# The committed wheel screen is what tools/spinwheelscene writes today: a change to the generator
# that was not run and committed fails here.
find_program(WS_PYTHON3 python3)
if(WS_PYTHON3)
  add_test(NAME tools.spinwheelscene_matches_content
    COMMAND ${CMAKE_COMMAND} -DPY=${WS_PYTHON3} -DSRC=${CMAKE_SOURCE_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/spinwheelscene
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/spinwheelscene_check.cmake.txt)
endif()
