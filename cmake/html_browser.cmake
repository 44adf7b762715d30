# The browser tests of vemo html (tests/html): Node's test runner drives Debian's headless
# Chromium through puppeteer-core, which scripts/install-deps.sh installs with Node. Where no
# Chromium (or no Node) is found the test is skipped with a message saying so.
if(VEMO32R_BUILD_TESTS AND TARGET vemo)
  find_program(VEMO32R_NODE node)
  if(VEMO32R_NODE)
    add_test(NAME html_browser
      COMMAND ${VEMO32R_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/html/run.mjs)
  else()
    add_test(NAME html_browser
      COMMAND sh -c "echo 'vemo html browser tests skipped: node not found'; exit 77")
  endif()
  set_tests_properties(html_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900
    ENVIRONMENT "VEMO_PROGRAM=$<TARGET_FILE:vemo>;VEMO_SAMPLES=${CMAKE_CURRENT_BINARY_DIR}/samples;VEMO_SCREENSHOTS=${CMAKE_CURRENT_BINARY_DIR}/html-screenshots")
endif()
