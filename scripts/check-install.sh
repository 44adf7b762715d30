#!/usr/bin/env bash
# Installs the built library into a temporary prefix and builds a small C caller against it,
# once through pkg-config and once through find_package, as users do.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cat > "$work/caller.c" <<'C'
#include <stdio.h>
#include <vemo32r.h>

int main(void) {
    char text[64];
    uint16_t length = sizeof text;
    uint16_t major = 0, minor = 0, build = 0;
    VemoGetZOTAPIVersion(&major, &minor, &build);
    VemoGetZOTAPIErrorString(VEMO_ERR_CRC, text, &length);
    printf("%u.%u.%u %s\n", major, minor, build, text);
    return 0;
}
C
expected="2.31.33 CRC fails [ZOT#3]"

export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
cc -std=c99 -Wall -Wextra -Werror "$work/caller.c" $(pkg-config --cflags --libs vemo32r) \
    -o "$work/caller-pc"
[ "$(LD_LIBRARY_PATH="$work/prefix/lib" "$work/caller-pc")" = "$expected" ]

mkdir -p "$work/project"
cat > "$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(caller C)
find_package(vemo32r REQUIRED)
add_executable(caller ../caller.c)
target_link_libraries(caller PRIVATE vemo32r::vemo32r)
CMAKE
cmake -S "$work/project" -B "$work/project/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/project/build" >/dev/null
[ "$("$work/project/build/caller")" = "$expected" ]
echo "install check passed"
