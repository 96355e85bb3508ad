# The headless demonstration (what the game plays without a display) must run to its end.
add_test(NAME play.headless_demonstration
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
    $<TARGET_FILE:wildscope> --headless --data-dir ${CMAKE_CURRENT_BINARY_DIR}/playdata/demo --fresh)
set_tests_properties(play.headless_demonstration PROPERTIES TIMEOUT 600
  PASS_REGULAR_EXPRESSION "active successPanel = true")
