# Screenshot and render-server contract tests of the GL renderer in more set-ups than the default
# run (SDL offscreen, GL 3.3): the x11 path under a private Xvfb, and OpenGL ES 3.0 contexts. Each
# case runs those tests of backend_tests with its own environment; pictures land in build/screens/.
if(TARGET backend_tests)
  find_program(WS_XVFB Xvfb)
  set(ws_render_env LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy)
  set(ws_render_filter --gtest_filter=RenderScreens.*:Servers/RenderServerContract.*)
  add_test(NAME render_screens.offscreen_gles
    COMMAND ${CMAKE_COMMAND} -E env ${ws_render_env} SDL_VIDEODRIVER=offscreen WS_TEST_GLES=1
      $<TARGET_FILE:backend_tests> ${ws_render_filter})
  if(WS_XVFB)
    add_test(NAME render_screens.x11_gl33
      COMMAND ${CMAKE_COMMAND} -E env ${ws_render_env} SDL_VIDEODRIVER=x11
        sh ${CMAKE_CURRENT_SOURCE_DIR}/cmake/with_xvfb.sh $<TARGET_FILE:backend_tests> ${ws_render_filter})
    add_test(NAME render_screens.x11_gles
      COMMAND ${CMAKE_COMMAND} -E env ${ws_render_env} SDL_VIDEODRIVER=x11 WS_TEST_GLES=1
        sh ${CMAKE_CURRENT_SOURCE_DIR}/cmake/with_xvfb.sh $<TARGET_FILE:backend_tests> ${ws_render_filter})
  else()
    message(STATUS "Xvfb not found: the x11 screenshot cases are left out")
  endif()
  set(ws_render_cases render_screens.offscreen_gles)
  if(WS_XVFB)
    list(APPEND ws_render_cases render_screens.x11_gl33 render_screens.x11_gles)
  endif()
  # A skipped test would pass silently; a case without a GL context must fail instead.
  set_tests_properties(${ws_render_cases} PROPERTIES TIMEOUT 300 COST 20 FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endif()
