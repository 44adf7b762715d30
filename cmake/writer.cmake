# The resource writer: a static library of its own that builds every binary file kind from a
# description. It uses vemo32r.h for constants only and never the library's internals, so the
# tests that make their fixtures with it check the readers independently.
file(GLOB writer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/writer/*.cpp)
add_library(vemo32r_writer STATIC ${writer_sources})
set_target_properties(vemo32r_writer PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(vemo32r_writer PUBLIC
  ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_CURRENT_SOURCE_DIR}/include)
# g++ 12 at -O3 reports false overlaps and overflows inside std::string and std::vector
# inlined into the writer's code; the library itself is built with every warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(vemo32r_writer PUBLIC -Wno-restrict -Wno-stringop-overflow)
endif()

# vemo build writes files with it, and vemo show describes files in its terms.
if(TARGET vemo_code)
  target_link_libraries(vemo_code PUBLIC vemo32r_writer)
endif()
