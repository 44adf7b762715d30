# The vemo command-line tool: CLI11 for its command line and nlohmann-json for its JSON, both
# header-only (Debian's libcli11-dev and nlohmann-json3-dev).
if(TARGET vemo)
  find_package(CLI11 CONFIG REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  target_link_libraries(vemo PRIVATE CLI11::CLI11 nlohmann_json::nlohmann_json)
endif()
