# A C caller written from include/vemo32r.h alone (tests/capi), built as C99 with warnings as
# errors against the shared library, and run on a sample resource directory that make_samples
# writes first (a CTest fixture).
if(VEMO32R_BUILD_TESTS AND TARGET make_samples)
  add_executable(test_capi_caller ${PROJECT_SOURCE_DIR}/tests/capi/capi_caller.c)
  set_target_properties(test_capi_caller PROPERTIES
    C_STANDARD 99
    C_STANDARD_REQUIRED ON
    C_EXTENSIONS OFF)
  target_compile_options(test_capi_caller PRIVATE -Wall -Wextra -Werror)
  target_link_libraries(test_capi_caller PRIVATE vemo32r)
  set(capi_samples ${CMAKE_CURRENT_BINARY_DIR}/capi-samples)
  add_test(NAME capi.samples COMMAND make_samples ${capi_samples})
  set_tests_properties(capi.samples PROPERTIES FIXTURES_SETUP capi_samples)
  add_test(NAME capi.caller COMMAND test_capi_caller ${capi_samples})
  set_tests_properties(capi.caller PROPERTIES FIXTURES_REQUIRED capi_samples)
endif()
