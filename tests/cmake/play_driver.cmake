# The play-script driver itself: exact whole numbers, and a clear error for an out-of-range int.
set(driver_dir ${CMAKE_CURRENT_SOURCE_DIR}/scripts/driver)
add_test(NAME play_driver.whole_numbers
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
    $<TARGET_FILE:wildscope> --headless --data-dir ${CMAKE_CURRENT_BINARY_DIR}/playdata/driver_whole --fresh
    --play ${driver_dir}/whole_numbers.play)
set_tests_properties(play_driver.whole_numbers PROPERTIES TIMEOUT 120
  PASS_REGULAR_EXPRESSION "pref Big = 100000\npref Huge = 16777217\n")
add_test(NAME play_driver.int_out_of_range
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
    $<TARGET_FILE:wildscope> --headless --data-dir ${CMAKE_CURRENT_BINARY_DIR}/playdata/driver_range --fresh
    --play ${driver_dir}/int_out_of_range.play)
set_tests_properties(play_driver.int_out_of_range PROPERTIES TIMEOUT 120
  PASS_REGULAR_EXPRESSION "int_out_of_range.play:3: '3.3e46' is not a whole number between")
