# The hunting bot wins every level headless on a fixed seed, one case a level so they run side by
# side; at a 0.05 s frame step to fit the time of a test. The exit status is 0 only for a win. Under
# the sanitizers a long hunt costs minutes, so that build plays only the first level.
set(WS_BOT_LEVELS 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14)
if(WS_SANITIZE)
  set(WS_BOT_LEVELS 0)
endif()
foreach(level ${WS_BOT_LEVELS})
  add_test(NAME bot.wins_level_${level}
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
      $<TARGET_FILE:wildscope> --headless --autoplay --level ${level} --seed 7 --step 0.05
      --data-dir ${CMAKE_CURRENT_BINARY_DIR}/playdata/bot_level_${level} --fresh)
  set_tests_properties(bot.wins_level_${level} PROPERTIES TIMEOUT 600 COST 20)
endforeach()

# A first run from the consent screen wins level 0 with the bot and earns coins; a second run on
# the same stored settings finds level 1 open.
set(WS_BOT_DATA ${CMAKE_CURRENT_BINARY_DIR}/playdata/bot_two_runs)
add_test(NAME bot.first_run
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
    $<TARGET_FILE:wildscope> --headless --data-dir ${WS_BOT_DATA} --fresh --step 0.05
    --play ${CMAKE_CURRENT_SOURCE_DIR}/scripts/bot/first_run.play)
add_test(NAME bot.second_run
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
    $<TARGET_FILE:wildscope> --headless --data-dir ${WS_BOT_DATA}
    --play ${CMAKE_CURRENT_SOURCE_DIR}/scripts/bot/second_run.play)
# Both print the stored coin balance, which the hunt's shots must have raised above nothing.
set_tests_properties(bot.first_run PROPERTIES TIMEOUT 300 FIXTURES_SETUP bot_progress
  FAIL_REGULAR_EXPRESSION "pref Coins = (0|absent)")
set_tests_properties(bot.second_run PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED bot_progress
  FAIL_REGULAR_EXPRESSION "pref Coins = (0|absent)")

# A level the game does not have is refused with a clear message before anything starts.
add_test(NAME bot.refuses_a_missing_level COMMAND $<TARGET_FILE:wildscope> --autoplay --level 15)
set_tests_properties(bot.refuses_a_missing_level PROPERTIES
  PASS_REGULAR_EXPRESSION "--level needs a level number from 0 to 14, not '15'")

# In a real window the bot starts from the consent screen too and plays through the menus into the
# hunt; the run stops at its screenshot (a whole hunt drawn in software costs too long for a test).
find_program(WS_XVFB Xvfb)
if(WS_XVFB)
  add_test(NAME bot.plays_in_a_window
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 SDL_VIDEODRIVER=x11
      sh ${CMAKE_CURRENT_SOURCE_DIR}/cmake/with_xvfb.sh
      $<TARGET_FILE:wildscope> --autoplay --level 0 --seed 7 --step 0.05 --size 320x180
      --screenshot ${CMAKE_CURRENT_BINARY_DIR}/playdata/bot_window/window.png --frames 600
      --data-dir ${CMAKE_CURRENT_BINARY_DIR}/playdata/bot_window --fresh)
  set_tests_properties(bot.plays_in_a_window PROPERTIES TIMEOUT 120
    PASS_REGULAR_EXPRESSION "screenshot written: .*the window stopped the run before the level's end \\(hunting\\)")
endif()
