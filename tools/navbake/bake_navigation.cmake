# cmake -DGAME=wildscope -DCONTENT=dir -DOUT=dir -DWORK=dir -P bake_navigation.cmake
# Loads every scene of the build list headless with an empty data folder and keeps the meshes
# the game baked into its cache. Old blobs go first, so none of a scene that changed is shipped.
file(REMOVE_RECURSE ${OUT} ${WORK})
file(MAKE_DIRECTORY ${OUT})
file(READ ${CONTENT}/build.json build)
string(JSON count LENGTH "${build}" scenes)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON scene GET "${build}" scenes ${i})
  if(NOT EXISTS ${CONTENT}/scenes/${scene}.json)
    continue()
  endif()
  execute_process(
    COMMAND ${GAME} --headless --fresh --data-dir ${WORK}/${scene} --content ${CONTENT} --scene ${scene} --frames 1
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "navigation bake of ${scene} failed (${status}):\n${errors}")
  endif()
  file(GLOB blobs ${WORK}/${scene}/navcache/navmesh-*.bin)
  foreach(blob ${blobs})
    file(COPY ${blob} DESTINATION ${OUT})
    get_filename_component(name ${blob} NAME)
    message(STATUS "navigation mesh of ${scene}: ${name}")
  endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(WRITE ${OUT}/baked.stamp "")
