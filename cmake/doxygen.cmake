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

# With VEMO32R_INSTALL_DOCS the reference is built with everything else and installed under
# share/doc/vemo32r/html.
if(VEMO32R_INSTALL_DOCS)
  if(NOT DOXYGEN_FOUND)
    message(FATAL_ERROR "VEMO32R_INSTALL_DOCS needs Doxygen (scripts/install-deps.sh installs it)")
  endif()
  add_custom_target(doc_for_install ALL)
  add_dependencies(doc_for_install doc)
  install(DIRECTORY ${VEMO32R_DOC_DIR}/html/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/html)
endif()
