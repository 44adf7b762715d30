# The Python package's tests: pytest, run by CTest against the library of this build, on
# fixtures that make_python_fixtures writes with the project's file writer.
#
# The interpreter is the first of python3 (as found on PATH) and /usr/bin/python3 that can
# import pytest; without one the tests are left out with a note. In the AddressSanitizer
# build of g++ the interpreter is started with the shared sanitizer runtime preloaded (the
# library needs it first), without leak checking (the interpreter keeps memory to the end);
# other sanitizer builds leave the tests out.
if(NOT VEMO32R_BUILD_TESTS OR VEMO32R_SANITIZE_THREAD OR NOT TARGET vemo32r_writer)
  return()
endif()
set(python_sanitizer_environment)
if(VEMO32R_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(python_sanitizer_environment
    "LD_PRELOAD=${asan_runtime};ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()

set(VEMO32R_PYTHON "" CACHE FILEPATH "Python interpreter with pytest for the Python tests")
if(NOT VEMO32R_PYTHON)
  find_program(path_python3 python3)
  foreach(candidate IN ITEMS ${path_python3} /usr/bin/python3)
    if(candidate AND EXISTS ${candidate})
      execute_process(COMMAND ${candidate} -c "import pytest"
        RESULT_VARIABLE pytest_missing OUTPUT_QUIET ERROR_QUIET)
      if(pytest_missing EQUAL 0)
        set(VEMO32R_PYTHON ${candidate} CACHE FILEPATH
          "Python interpreter with pytest for the Python tests" FORCE)
        break()
      endif()
    endif()
  endforeach()
endif()
if(NOT VEMO32R_PYTHON)
  message(STATUS "No Python interpreter with pytest: the Python package's tests are left out")
  return()
endif()

add_executable(make_python_fixtures
  ${CMAKE_CURRENT_SOURCE_DIR}/python/tests/fixtures/make_fixtures.cpp)
target_link_libraries(make_python_fixtures PRIVATE vemo32r_writer vemo32r)

add_test(NAME python COMMAND ${VEMO32R_PYTHON} -m pytest -q -p no:cacheprovider
  ${CMAKE_CURRENT_SOURCE_DIR}/python/tests)
set(python_environment
  "VEMO32R_LIBRARY=$<TARGET_FILE:vemo32r>"
  "VEMO32R_FIXTURE_PROGRAM=$<TARGET_FILE:make_python_fixtures>"
  "VEMO32R_SAMPLES_DIR=${CMAKE_CURRENT_BINARY_DIR}/samples"
  "PYTHONPATH=${CMAKE_CURRENT_SOURCE_DIR}/python"
  "PYTHONDONTWRITEBYTECODE=1"
  ${python_sanitizer_environment})
set_tests_properties(python PROPERTIES ENVIRONMENT "${python_environment}" TIMEOUT 600)
