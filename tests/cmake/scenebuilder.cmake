# Every committed generated file (scenes, prefabs, models, materials) is what the scene builder
# writes today: a change to tools/scenebuilder that was not run and committed fails here.
if(TARGET ws_scenebuilder)
  add_test(NAME tools.scenebuilder_matches_content
    COMMAND ${CMAKE_COMMAND} -DGEN=$<TARGET_FILE:ws_scenebuilder> -DSRC=${CMAKE_SOURCE_DIR}/content
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/scenebuilder -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scenebuilder_check.cmake.txt)
endif()
