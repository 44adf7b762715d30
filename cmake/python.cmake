# The Python package's tests: pytest, run by CTest against the library of this build, on
# fixtures that make_python_fixtures writes with the project's file writer.
#
# The interpreter is the first of python3 (as found on PATH) and /usr/bin/python3 that can
# import pytest; without one the tests are left out with a note. The sanitizer builds leave
# them out as well: an interpreter cannot load a library built with a sanitizer runtime.
if(NOT VEMO32R_BUILD_TESTS OR VEMO32R_SANITIZE OR VEMO32R_SANITIZE_THREAD
   OR NOT TARGET vemo32r_writer)
  return()
endif()

set(VEMO32R_PYTHON "" CACHE FILEPATH "Python interpreter with pytest for the Python package's tests")
if(NOT VEMO32R_PYTHON)
  find_program(path_python3 python3)
  foreach(candidate IN ITEMS ${path_python3} /usr/bin/python3)
    if(candidate AND EXISTS ${candidate})
      execute_process(COMMAND ${candidate} -c "import pytest"
        RESULT_VARIABLE pytest_missing OUTPUT_QUIET ERROR_QUIET)
      if(pytest_missing EQUAL 0)
        set(VEMO32R_PYTHON ${candidate} CACHE FILEPATH
          "Python interpreter with pytest for the Python package's tests" FORCE)
        break()
      endif()
    endif()
  endforeach()
endif()
if(NOT VEMO32R_PYTHON)
  message(STATUS "No Python interpreter with pytest: the Python package's tests are left out")
  return()
endif()

add_executable(make_python_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/python/tests/fixtures/make_fixtures.cpp)
target_link_libraries(make_python_fixtures PRIVATE vemo32r_writer vemo32r)

add_test(NAME python
  COMMAND ${VEMO32R_PYTHON} -m pytest -q -p no:cacheprovider ${CMAKE_CURRENT_SOURCE_DIR}/python/tests)
set_tests_properties(python PROPERTIES
  ENVIRONMENT "VEMO32R_LIBRARY=$<TARGET_FILE:vemo32r>;VEMO32R_FIXTURE_PROGRAM=$<TARGET_FILE:make_python_fixtures>;VEMO32R_SAMPLES_DIR=${CMAKE_CURRENT_BINARY_DIR}/samples;PYTHONPATH=${CMAKE_CURRENT_SOURCE_DIR}/python;PYTHONDONTWRITEBYTECODE=1"
  TIMEOUT 600)
