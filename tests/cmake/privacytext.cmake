# The enciphered privacy text is a build product; the backend tests read it, so it is built first.
if(TARGET backend_tests AND TARGET ws_privacy_text)
  add_dependencies(backend_tests ws_privacy_text)
endif()
# The tool refuses to decipher with a wrong passphrase instead of writing garbage.
if(TARGET ws_privacytext)
  add_test(NAME tools.privacytext_rejects_a_wrong_passphrase
    COMMAND ${CMAKE_COMMAND} -E env WS_TEST_PASSPHRASE=not-the-right-one
      $<TARGET_FILE:ws_privacytext> --decrypt --in ${WS_PRIVACY_FILE}
      --out ${CMAKE_CURRENT_BINARY_DIR}/privacy_wrong_pass.txt --passphrase-env WS_TEST_PASSPHRASE)
  set_tests_properties(tools.privacytext_rejects_a_wrong_passphrase PROPERTIES
    PASS_REGULAR_EXPRESSION "error: .*padding is wrong")
endif()
