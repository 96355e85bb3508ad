# The draw budget of the real gameplay scene, counted by the GL renderer in a window under a
# private Xvfb (headless runs only estimate the counts).
find_program(WS_XVFB_FOR_BUDGET Xvfb)
if(WS_XVFB_FOR_BUDGET AND TARGET wildscope)
  add_test(NAME window.gameplay_draw_budget
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 SDL_VIDEODRIVER=x11
      sh ${CMAKE_CURRENT_SOURCE_DIR}/cmake/with_xvfb.sh
      $<TARGET_FILE:wildscope> --data-dir ${CMAKE_CURRENT_BINARY_DIR}/playdata/window_draw_budget --fresh
      --play ${CMAKE_CURRENT_SOURCE_DIR}/window/gameplay_draw_budget.play
      --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gameplay_draw_budget.png)
  # A run without a window or GL would count headless estimates: that must not pass.
  set_tests_properties(window.gameplay_draw_budget PROPERTIES TIMEOUT 300 FAIL_REGULAR_EXPRESSION "no display;running headless")
endif()
