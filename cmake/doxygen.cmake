# The API reference: target "doc" builds HTML from include/vemo32r.h with Doxygen into
# doc/html of the build tree. Every function, parameter and status must be documented: any
# Doxygen warning fails the target. Without Doxygen the target is not defined.
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  set(VEMO32R_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/Doxyfile.in ${VEMO32R_DOC_DIR}/Doxyfile @ONLY)
  add_custom_target(doc
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VEMO32R_DOC_DIR}
    COMMAND Doxygen::doxygen ${VEMO32R_DOC_DIR}/Doxyfile
    DEPENDS ${PROJECT_SOURCE_DIR}/include/vemo32r.h
    WORKING_DIRECTORY ${VEMO32R_DOC_DIR}
    COMMENT "Building the API reference from include/vemo32r.h"
    VERBATIM)
endif()
