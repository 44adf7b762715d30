# The vemo command-line tool: CLI11 for its command line and nlohmann-json for its JSON, both
# header-only (Debian's libcli11-dev and nlohmann-json3-dev).
if(TARGET vemo_code)
  find_package(CLI11 CONFIG REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  target_link_libraries(vemo_code PUBLIC CLI11::CLI11 nlohmann_json::nlohmann_json)
  # The release version, which --version shows beside the C interface's own.
  target_compile_definitions(vemo_code PRIVATE VEMO32R_VERSION="${PROJECT_VERSION}")
endif()

# The end-to-end tests (tests/tools/vemo) run the built program.
if(TARGET test_vemo AND TARGET vemo)
  target_compile_definitions(test_vemo PRIVATE VEMO_PROGRAM="$<TARGET_FILE:vemo>"
    VEMO32R_VERSION="${PROJECT_VERSION}"
    VEMO_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(test_vemo PRIVATE nlohmann_json::nlohmann_json)
  add_dependencies(test_vemo vemo)
  # Some tests run the commands in process, as the fuzz targets do.
  target_sources(test_vemo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/tool_drivers/tool_run.cpp)
  target_link_libraries(test_vemo PRIVATE vemo_code vemo32r_internal)
endif()

# The benchmark of vemo check runs the built program too.
if(TARGET vemo32r_bench AND TARGET vemo)
  target_compile_definitions(vemo32r_bench PRIVATE VEMO_PROGRAM="$<TARGET_FILE:vemo>")
  target_sources(vemo32r_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/testing/program_run.cpp)
  add_dependencies(vemo32r_bench vemo)
endif()
