# Runs PROGRAM --completion SHELL and writes what it prints to OUTPUT; fails when it fails.
execute_process(COMMAND ${PROGRAM} --completion ${SHELL} OUTPUT_FILE ${OUTPUT}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} --completion ${SHELL} failed: ${result}")
endif()
