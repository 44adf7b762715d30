# A C caller written from include/vemo32r.h alone (tests/capi), built as C99 with warnings as
# errors against the shared library, and run on a copy of the sample resource directory whose
# catalog `vemo catalog` makes first (a CTest fixture).
if(VEMO32R_BUILD_TESTS AND TARGET vemo AND TARGET samples)
  add_executable(test_capi_caller ${PROJECT_SOURCE_DIR}/tests/capi/capi_caller.c)
  set_target_properties(test_capi_caller PROPERTIES
    C_STANDARD 99
    C_STANDARD_REQUIRED ON
    C_EXTENSIONS OFF)
  target_compile_options(test_capi_caller PRIVATE -Wall -Wextra -Werror)
  target_link_libraries(test_capi_caller PRIVATE vemo32r)
  set(capi_samples ${CMAKE_CURRENT_BINARY_DIR}/capi-samples)
  add_test(NAME capi.samples
    COMMAND sh -c "rm -rf \"$1\" && cp -R \"$2\" \"$1\" && \"$3\" catalog \"$1\" --add-dir \"$1/user\" --refresh >/dev/null"
      sh ${capi_samples} ${CMAKE_CURRENT_BINARY_DIR}/samples $<TARGET_FILE:vemo>)
  set_tests_properties(capi.samples PROPERTIES FIXTURES_SETUP capi_samples)
  add_test(NAME capi.caller COMMAND test_capi_caller ${capi_samples})
  set_tests_properties(capi.caller PROPERTIES FIXTURES_REQUIRED capi_samples)
endif()
