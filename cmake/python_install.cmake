# `cmake --install` also installs the Python package, for the Python found, into its purelib
# directory under the prefix (VEMO32R_INSTALL_PYTHON, on by default). The installed package
# finds the installed library by itself: its _location.py holds the path from the package to
# the library, relative, so the tree may be installed under DESTDIR or moved.
option(VEMO32R_INSTALL_PYTHON "Install the Python package vemo32r with the library" ON)
if(NOT VEMO32R_INSTALL_PYTHON)
  return()
endif()
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(STATUS "No Python 3: the Python package is not installed")
  return()
endif()
# The purelib directory of the interpreter's install scheme for this prefix; on a system whose
# Python looks elsewhere for it (Debian: dist-packages), the directory of that scheme that the
# interpreter has on its path. Packagers may set VEMO32R_PYTHON_PURELIB (relative to the prefix).
execute_process(COMMAND ${Python3_EXECUTABLE} -c [=[
import os, sys, sysconfig
prefix = sys.argv[1]
paths = {"base": prefix, "platbase": prefix, "installed_base": prefix}
candidates = [sysconfig.get_path("purelib", "posix_prefix", vars=paths)]
candidates.append(candidates[0].replace("site-packages", "dist-packages"))
if "deb_system" in sysconfig.get_scheme_names():
    candidates.append(sysconfig.get_path("purelib", "deb_system", vars=paths))
on_path = [c for c in candidates if os.path.normpath(c) in map(os.path.normpath, sys.path)]
print(os.path.relpath((on_path or candidates)[0], prefix))
]=] ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE purelib OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${Python3_EXECUTABLE} cannot name its purelib directory")
endif()
set(VEMO32R_PYTHON_PURELIB "${purelib}" CACHE STRING
  "Where the Python package is installed, relative to the prefix")
set(package_dir ${VEMO32R_PYTHON_PURELIB}/vemo32r)
file(RELATIVE_PATH library_from_package "${CMAKE_INSTALL_PREFIX}/${package_dir}"
  "${CMAKE_INSTALL_FULL_LIBDIR}/libvemo32r.so.${PROJECT_VERSION_MAJOR}")
file(GLOB package_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/vemo32r/*.py)
list(REMOVE_ITEM package_files ${PROJECT_SOURCE_DIR}/python/vemo32r/_location.py)
install(FILES ${package_files} ${PROJECT_SOURCE_DIR}/python/vemo32r/py.typed
  DESTINATION ${package_dir})
file(WRITE ${PROJECT_BINARY_DIR}/python/_location.py
  "\"\"\"Where the installation put the library, relative to this package's directory.\"\"\"\n\n"
  "from typing import Optional\n\n"
  "INSTALLED_LIBRARY: Optional[str] = \"${library_from_package}\"\n")
install(FILES ${PROJECT_BINARY_DIR}/python/_location.py DESTINATION ${package_dir})
