# A unity build (CMAKE_UNITY_BUILD=ON, as the sanitizer pass builds) compiles a target's files a
# few to a translation unit. These files keep file-local names that a neighbour also uses, so they
# are compiled on their own. A clash shows as a redefinition error in that build: add the file here.
function(ws_unity_skip dir)
  list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/${dir}/)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
ws_unity_skip(engine services/Analytics.cpp physics/Collider.cpp physics/Rigidbody2D.cpp)
ws_unity_skip(. engine/backends/BulletPhysics.cpp game/actioncam/AP_BulletFollowPreset1.cpp)
ws_unity_skip(tests backends/audio/OpenAlAudioTest.cpp backends/navigation/NavigationContractTest.cpp
  backends/physics/BulletPhysicsTest.cpp backends/physics/Physics2DServerContractTest.cpp
  backends/physics/PhysicsServerContractTest.cpp backends/render/RenderServerContractTest.cpp)
ws_unity_skip(tools/contentgen SoundGen.cpp TextureGen.cpp)
