# The committed gameplay scene, models and materials are what the generator writes today: a change
# to tools/gameplayscene that was not run and committed fails here.
if(TARGET ws_gameplayscene)
  add_test(NAME tools.gameplayscene_matches_content
    COMMAND ${CMAKE_COMMAND} -DGEN=$<TARGET_FILE:ws_gameplayscene> -DSRC=${CMAKE_SOURCE_DIR}/content
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/gameplayscene -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/gameplayscene_check.cmake.txt)
endif()
