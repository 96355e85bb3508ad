# The play-script driver itself: exact whole numbers, a clear error for an out-of-range int, and
# the draw-count queries.
function(ws_driver_test name expected)
  add_test(NAME play_driver.${name}
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
      $<TARGET_FILE:wildscope> --headless --data-dir ${CMAKE_CURRENT_BINARY_DIR}/playdata/driver_${name} --fresh
      --play ${CMAKE_CURRENT_SOURCE_DIR}/scripts/driver/${name}.play)
  set_tests_properties(play_driver.${name} PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "${expected}")
endfunction()
ws_driver_test(whole_numbers "pref Big = 100000\npref Huge = 16777217\n")
ws_driver_test(int_out_of_range "int_out_of_range.play:3: '3.3e46' is not a whole number between")
ws_driver_test(draw_counts "draws = [0-9]+ calls, [0-9]+ triangles\ndraws-within 0 0 = false\n")
