# Packaging: a pkg-config file with the absolute paths of the install prefix, installed programs
# that find the library from where they lie (unless packagers turn the runpath off), a man page
# with every program, the licence, change log and documents, and the HTML reference on request.
# Included after GNUInstallDirs.

option(VEMO32R_INSTALL_RPATH
  "Give installed programs a runpath to the library's directory (off for distribution packages)"
  ON)
option(VEMO32R_INSTALL_DOCS "Build the HTML reference with Doxygen and install it" OFF)

# The pkg-config file is written when installing, for the prefix installed to (also one given
# to `cmake --install --prefix`), with absolute, normalised paths: pkg-config then drops
# system directories such as /usr/include, and --define-prefix relocates a moved tree.
install(CODE "
  set(VEMO32R_PC_TEMPLATE \"${PROJECT_SOURCE_DIR}/cmake/vemo32r.pc.in\")
  set(VEMO32R_VERSION \"${PROJECT_VERSION}\")
  set(VEMO32R_PC_OUTPUT \"${PROJECT_BINARY_DIR}/vemo32r.pc\")
  set(VEMO32R_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(VEMO32R_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/write_pc.cmake\")")
install(FILES ${PROJECT_BINARY_DIR}/vemo32r.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

file(GLOB VEMO32R_DOCUMENTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  ${VEMO32R_DOCUMENTS} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Installs a program with its man page, docs/man/<program>.1 (the version filled in), and,
# with VEMO32R_INSTALL_RPATH, a runpath that leads from the program's directory to the
# library's, so an installed program runs from any prefix.
file(RELATIVE_PATH VEMO32R_BINDIR_TO_LIBDIR
  "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
function(vemo32r_install_program target)
  set(page ${PROJECT_SOURCE_DIR}/docs/man/${target}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "The program ${target} has no man page: write docs/man/${target}.1")
  endif()
  configure_file(${page} ${PROJECT_BINARY_DIR}/man/${target}.1 @ONLY)
  if(VEMO32R_INSTALL_RPATH)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${VEMO32R_BINDIR_TO_LIBDIR}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/man/${target}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# A test that every place showing the release version agrees with project(VERSION).
if(VEMO32R_BUILD_TESTS)
  add_test(NAME version COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-version.sh
    ${PROJECT_BINARY_DIR})
endif()
