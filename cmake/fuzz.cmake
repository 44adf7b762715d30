# Fuzz targets: one libFuzzer program per input kind the library parses (fuzz/), built with
# clang and AddressSanitizer and UndefinedBehaviorSanitizer, with their seed corpora written by
# the project's writers at build time. The drivers behind them also run the seeds and the kept
# regression recipes in the normal test suite (tests/fuzz_regressions).
option(VEMO32R_BUILD_FUZZERS "Build the libFuzzer targets (clang, with VEMO32R_SANITIZE)" OFF)

set(VEMO32R_FUZZ_INPUTS
  type_file fpt_file language_file catalog format_file language_table registry type_tree)
# The drivers are every source of fuzz/drivers; the queries, valid files and damaged variants
# they share with the damage sweep are test support (testing/).
file(GLOB VEMO32R_FUZZ_DRIVER_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/drivers/*.cpp)
# With the vemo tool built, its commands' code is fuzzed too, called in process.
if(TARGET vemo_code)
  list(APPEND VEMO32R_FUZZ_INPUTS
    show_type show_fpt show_language show_catalog show_text check description build)
  file(GLOB tool_driver_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/tool_drivers/*.cpp)
  list(APPEND VEMO32R_FUZZ_DRIVER_SOURCES ${tool_driver_sources})
endif()

# What the drivers need of the tool: its code, and where the samples' descriptions are.
function(vemo32r_fuzz_drivers_use_tool target scope)
  if(TARGET vemo_code)
    # The tool calls the library through its C interface: the internal library, linked after it.
    target_link_libraries(${target} ${scope} vemo_code vemo32r_internal)
    target_compile_definitions(${target} ${scope} VEMO32R_FUZZ_TOOLS
      VEMO32R_SAMPLES="${CMAKE_CURRENT_SOURCE_DIR}/samples")
  endif()
endfunction()

if(TARGET test_fuzz_regressions)
  target_sources(test_fuzz_regressions PRIVATE ${VEMO32R_FUZZ_DRIVER_SOURCES})
  target_link_libraries(test_fuzz_regressions PRIVATE vemo32r_largest_allocation)
  target_compile_definitions(test_fuzz_regressions PRIVATE
    VEMO32R_FUZZ_REGRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/regressions")
  vemo32r_fuzz_drivers_use_tool(test_fuzz_regressions PRIVATE)
endif()

if(VEMO32R_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (CC=clang CXX=clang++)")
  endif()
  if(NOT VEMO32R_SANITIZE OR NOT TARGET vemo32r_testing)
    message(FATAL_ERROR "The fuzz targets need VEMO32R_SANITIZE=ON and VEMO32R_BUILD_TESTS=ON")
  endif()
  # Coverage feedback from the library, its writers and the drivers.
  target_compile_options(vemo32r_internal PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(vemo32r_testing PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(vemo32r_largest_allocation PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(vemo32r_writer PRIVATE -fsanitize=fuzzer-no-link)
  add_library(vemo32r_fuzz_drivers STATIC ${VEMO32R_FUZZ_DRIVER_SOURCES}
    ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_checker.cpp)
  target_compile_options(vemo32r_fuzz_drivers PRIVATE -fsanitize=fuzzer-no-link)
  target_link_libraries(vemo32r_fuzz_drivers PUBLIC vemo32r_testing
    PRIVATE vemo32r_largest_allocation)
  vemo32r_fuzz_drivers_use_tool(vemo32r_fuzz_drivers PUBLIC)
  if(TARGET vemo_code)
    target_compile_options(vemo_code PRIVATE -fsanitize=fuzzer-no-link)
  endif()

  add_executable(make_fuzz_seeds ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/make_fuzz_seeds.cpp)
  target_link_libraries(make_fuzz_seeds PRIVATE vemo32r_fuzz_drivers)
  target_link_options(make_fuzz_seeds PRIVATE -fsanitize=fuzzer-no-link)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz/corpus)
  add_custom_command(OUTPUT ${corpus}/.made
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${corpus}
    COMMAND make_fuzz_seeds ${corpus}
    COMMAND ${CMAKE_COMMAND} -E touch ${corpus}/.made
    DEPENDS make_fuzz_seeds
    COMMENT "Writing the seed corpora of the fuzz targets" VERBATIM)
  add_custom_target(fuzzers DEPENDS ${corpus}/.made)
  foreach(input IN LISTS VEMO32R_FUZZ_INPUTS)
    add_executable(${input}_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_target.cpp)
    target_compile_definitions(${input}_fuzzer PRIVATE VEMO32R_FUZZ_INPUT="${input}")
    target_compile_options(${input}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${input}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${input}_fuzzer PRIVATE vemo32r_fuzz_drivers)
    if(input STREQUAL "build")
      target_sources(${input}_fuzzer PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/json_mutator.cpp)
    endif()
    add_dependencies(fuzzers ${input}_fuzzer)
  endforeach()
endif()
