#!/usr/bin/env bash
# The release version is written once, in project(VERSION) of CMakeLists.txt; this checks that
# every place that shows it agrees, for the build directory given: the library's file name,
# the installed pkg-config file, CMake package and man page, `vemo --version`, the Python
# package, and the newest entry of CHANGELOG.md. (The version the C interface reports is the
# interface's own and is not compared.)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "check-version: no project version in $build" >&2; exit 1; }
status=0
differs() {
    echo "check-version: $1 says '$2', the project is $version" >&2
    status=1
}
cmake --install "$build" --prefix "$work" >/dev/null
library=$(find "$work" -name "libvemo32r.so.*.*.*" -printf '%f\n' -quit)
[ "$library" = "libvemo32r.so.$version" ] || differs "the library file" "$library"
shown=$(sed -n 's/^Version: //p' "$(find "$work" -name vemo32r.pc -print -quit)")
[ "$shown" = "$version" ] || differs "vemo32r.pc" "$shown"
shown=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' \
    "$(find "$work" -name vemo32rConfigVersion.cmake -print -quit)")
[ "$shown" = "$version" ] || differs "vemo32rConfigVersion.cmake" "$shown"
if [ -x "$build/vemo" ]; then
    shown=$(sed -n 's/^\.TH VEMO 1 [^ ]* "VEMO32R \([^"]*\)".*/\1/p' "$work/share/man/man1/vemo.1")
    [ "$shown" = "$version" ] || differs "vemo.1" "$shown"
    shown=$("$build/vemo" --version | awk '{print $2}')
    [ "$shown" = "$version" ] || differs "vemo --version" "$shown"
fi
shown=$(sed -n 's/^__version__ = "\(.*\)"$/\1/p' python/vemo32r/_version.py)
[ "$shown" = "$version" ] || differs "python/vemo32r/_version.py" "$shown"
shown=$(sed -n 's/^## \([0-9][^ ]*\).*/\1/p' CHANGELOG.md | head -1)
[ "$shown" = "$version" ] || differs "the newest entry of CHANGELOG.md" "$shown"
[ "$status" -ne 0 ] || echo "check-version: every place says $version"
exit "$status"
