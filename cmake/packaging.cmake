# Packaging: a pkg-config file that finds the installed tree from where it lies, installed
# programs that find the library from where they lie, a man page with every program, and the
# licence and change log. Included after GNUInstallDirs.

# The pkg-config file names the prefix relative to its own directory, and the library and
# header directories relative to the prefix, so it is right for a library directory of any
# depth (lib, lib64, lib/x86_64-linux-gnu) and stays right when the tree is moved or installed
# under DESTDIR.
file(RELATIVE_PATH VEMO32R_PC_TO_PREFIX
  "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
file(RELATIVE_PATH VEMO32R_PREFIX_TO_LIBDIR "${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_FULL_LIBDIR}")
file(RELATIVE_PATH VEMO32R_PREFIX_TO_INCLUDEDIR
  "${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
string(REGEX REPLACE "/$" "" VEMO32R_PC_TO_PREFIX "${VEMO32R_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/vemo32r.pc.in ${PROJECT_BINARY_DIR}/vemo32r.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vemo32r.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Installs a program with its man page, docs/man/<program>.1, and a runpath that leads from the
# program's directory to the library's, so an installed program runs from any prefix.
file(RELATIVE_PATH VEMO32R_BINDIR_TO_LIBDIR
  "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
function(vemo32r_install_program target)
  set(page ${PROJECT_SOURCE_DIR}/docs/man/${target}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "The program ${target} has no man page: write docs/man/${target}.1")
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${VEMO32R_BINDIR_TO_LIBDIR}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
