#!/usr/bin/env bash
# Installs the library as users and distributions do and checks what they get:
# - the build given (default: build) into a temporary prefix;
# - a fresh build with prefix /usr and a multiarch library directory, under DESTDIR, then the
#   same without runpaths (-DVEMO32R_INSTALL_RPATH=OFF), as distributions package it.
# Each time: only the C functions are exported, each under the library's version node; a C
# caller builds through pkg-config (and, for the first, through find_package) and runs; every
# installed program runs from where it was installed, finding the library by its runpath; and
# every program has its man page, the licence, change log and documents are there, and so are
# the shell completions and the Python package, which finds the installed library by itself.
# For /usr, pkg-config gives no -I (the system directory is dropped), and a C++ caller builds
# through CMake's pkg_check_modules(... IMPORTED_TARGET).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The nodes of the version script, each minor version's additions in a node of its own.
version_nodes=$(sed -n 's/^\(VEMO32R_[0-9.]*\) {.*/\1/p' cmake/vemo32r.map | tr '\n' ' ')
expected="2.31.33 CRC fails [ZOT#3] level"
exported=$(grep -c '^VEMO_API' include/vemo32r.h)

fail() {
    echo "install check: $*" >&2
    exit 1
}

# The library exports its C functions and nothing else, every one under a version node of the
# version script.
check_exports() {
    local library=$1 others versioned node
    others=$(nm -D --defined-only "$library" |
        awk -v nodes=" $version_nodes" '$3 !~ /^Vemo/ && !($2 == "A" && index(nodes, " " $3 " ")) {print $3}')
    [ -z "$others" ] || fail "$library exports more than its Vemo functions: $(echo $others | head -c 300)"
    versioned=$(objdump -T "$library" | awk -v nodes=" $version_nodes" \
        '$NF ~ /^Vemo/ && index(nodes, " " $(NF-1) " ") && $0 !~ /\*UND\*/ {n++} END {print n+0}')
    [ "$versioned" -eq "$exported" ] ||
        fail "$versioned of $exported functions carry a version node ($version_nodes) in $library"
    for node in $version_nodes; do
        readelf -V "$library" | grep -q "Name: $node" ||
            fail "$library defines no version node $node"
    done
}

# A C caller built through the pkg-config file in the directory given, then run.
check_pkg_config_caller() {
    local pcdir=$1 libdir=$2 out=$work/caller-$RANDOM
    PKG_CONFIG_PATH=$pcdir PKG_CONFIG_LIBDIR=$pcdir \
        cc -std=c99 -Wall -Wextra -Werror "$work/caller.c" \
        $(PKG_CONFIG_PATH=$pcdir PKG_CONFIG_LIBDIR=$pcdir ${PKG_CONFIG:-pkg-config} --cflags --libs vemo32r) \
        -o "$out"
    [ "$(LD_LIBRARY_PATH=$libdir "$out")" = "$expected" ] || fail "the pkg-config caller failed"
}

# Every installed program runs without help from LD_LIBRARY_PATH, and has its man page.
check_programs() {
    local bindir=$1 mandir=$2 program ran=0
    for program in "$bindir"/*; do
        [ -x "$program" ] || continue
        env -u LD_LIBRARY_PATH "$program" --help >/dev/null ||
            fail "installed $(basename "$program") does not run (status $?)"
        [ -f "$mandir/man1/$(basename "$program").1" ] ||
            fail "installed $(basename "$program") has no man page"
        ran=$((ran + 1))
    done
    [ "$ran" -gt 0 ] || fail "no program installed in $bindir"
}

check_documents() {
    local docdir=$1 document
    for document in LICENSE CHANGELOG.md vemo-json.md vemo-description.md; do
        [ -f "$docdir/$document" ] || fail "$document missing in $docdir"
    done
}

# The completions where bash-completion and zsh look, and the Python package, which loads the
# installed library without being told where it is.
check_completion_and_python() {
    local datadir=$1 root=$2 package
    [ -f "$datadir/bash-completion/completions/vemo" ] || fail "no bash completion in $datadir"
    [ -f "$datadir/zsh/site-functions/_vemo" ] || fail "no zsh completion in $datadir"
    package=$(find "$root" -path '*/vemo32r/__init__.py' -print -quit)
    [ -n "$package" ] || fail "no Python package installed under $root"
    [ "$(cd / && env -u VEMO32R_LIBRARY -u LD_LIBRARY_PATH PYTHONPATH="$(dirname "$(dirname "$package")")" \
        python3 -c 'import vemo32r; print(vemo32r.version())')" = "(2, 31, 33)" ] ||
        fail "the installed Python package does not find the installed library"
}

cat > "$work/caller.c" <<'C'
#include <stdio.h>
#include <vemo32r.h>

/* The version, a status text, and the name of the one node of a tree built and walked. */
int main(void) {
    char text[64], name[32];
    uint16_t length = sizeof text, nameLength = sizeof name;
    uint16_t major = 0, minor = 0, build = 0, offset = 0, size = 0;
    uint32_t type = 0;
    TypeTreeHandle tree = NULL;
    VemoGetZOTAPIVersion(&major, &minor, &build);
    VemoGetZOTAPIErrorString(VEMO_ERR_CRC, text, &length);
    if (VemoNewTypeTreeNode(VEMO_TYPE_UNSIGNED_CHAR, "level", 0, 0, 0, 0, 0, 0, &tree) !=
            VEMO_ERR_INCOMPLETE ||
        VemoSetScalarDetails(tree, 0, 100, 1, 0, 0) != VEMO_OK ||
        VemoScanTypeTree(tree, NULL, NULL) != VEMO_OK ||
        VemoReadTypeTreeNode(tree, &type, &offset, &size, name, &nameLength, NULL, NULL, NULL,
                             NULL, NULL, NULL) != VEMO_ERR_INCOMPLETE) {
        return 1;
    }
    VemoFreeTypeTree(tree);
    printf("%u.%u.%u %s %s\n", major, minor, build, text, name);
    return 0;
}
C

# 1. The build as configured, into a temporary prefix.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
library=$(find "$prefix" -name libvemo32r.so -print -quit)
[ -n "$library" ] || fail "no libvemo32r.so installed"
libdir=$(dirname "$library")
check_exports "$library"
check_pkg_config_caller "$libdir/pkgconfig" "$libdir"
check_programs "$prefix/bin" "$prefix/share/man"
check_documents "$prefix/share/doc/vemo32r"
check_completion_and_python "$prefix/share" "$prefix"
# A moved tree is found through pkg-config's own relocation.
cp -a "$prefix" "$work/moved"
moved_libdir=$work/moved/${libdir#"$prefix"/}
[ "$(PKG_CONFIG_LIBDIR=$moved_libdir/pkgconfig pkg-config --define-prefix --variable=includedir \
    vemo32r)" = "$work/moved/include" ] || fail "pkg-config --define-prefix does not find the moved tree"
PKG_CONFIG="pkg-config --define-prefix" check_pkg_config_caller "$moved_libdir/pkgconfig" \
    "$moved_libdir"

mkdir -p "$work/project"
cat > "$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(caller C)
find_package(vemo32r REQUIRED)
add_executable(caller ../caller.c)
target_link_libraries(caller PRIVATE vemo32r::vemo32r)
CMAKE
cmake -S "$work/project" -B "$work/project/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/project/build" >/dev/null
[ "$("$work/project/build/caller")" = "$expected" ] || fail "the find_package caller failed"

# 2. As a distribution packages it: prefix /usr, a multiarch library directory, under DESTDIR.
multiarch=$(cc -print-multiarch 2>/dev/null || true)
multiarch_libdir=lib/${multiarch:-x86_64-linux-gnu}
root=$work/root
cmake -S . -B "$work/build-usr" -DCMAKE_BUILD_TYPE=Release -DVEMO32R_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="$multiarch_libdir" -DVEMO32R_INSTALL_RPATH=ON >/dev/null
cmake --build "$work/build-usr" -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" >/dev/null
DESTDIR=$root cmake --install "$work/build-usr" >/dev/null
libdir=$root/usr/$multiarch_libdir
check_exports "$libdir/libvemo32r.so"
cflags=$(PKG_CONFIG_LIBDIR=$libdir/pkgconfig pkg-config --cflags vemo32r)
[ -z "$cflags" ] || fail "pkg-config --cflags gives '$cflags' for /usr, not nothing"
# Under DESTDIR the tree is found by setting the prefix (pkg-config's --define-prefix only
# knows <prefix>/lib*/pkgconfig, not a multiarch directory).
PKG_CONFIG="pkg-config --define-variable=prefix=$root/usr" \
    check_pkg_config_caller "$libdir/pkgconfig" "$libdir"
check_programs "$root/usr/bin" "$root/usr/share/man"
check_documents "$root/usr/share/doc/vemo32r"
check_completion_and_python "$root/usr/share" "$root"

# A C++ caller through pkg_check_modules(... IMPORTED_TARGET), with the /usr file as installed:
# the compiler and linker find the DESTDIR tree as they would find /usr.
mkdir -p "$work/cxx"
printf '#include <cstdlib>\n#include <vemo32r.h>\nint main() { uint16_t m = 0; VemoGetZOTAPIVersion(&m, nullptr, nullptr); return m == 2 ? EXIT_SUCCESS : EXIT_FAILURE; }\n' \
    > "$work/cxx/caller.cpp"
cat > "$work/cxx/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(caller CXX)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VEMO32R REQUIRED IMPORTED_TARGET vemo32r)
add_executable(caller caller.cpp)
target_link_libraries(caller PRIVATE PkgConfig::VEMO32R)
CMAKE
CPATH=$root/usr/include LIBRARY_PATH=$libdir PKG_CONFIG_LIBDIR=$libdir/pkgconfig \
    cmake -S "$work/cxx" -B "$work/cxx/build" >/dev/null
CPATH=$root/usr/include LIBRARY_PATH=$libdir cmake --build "$work/cxx/build" >/dev/null ||
    fail "a C++ caller does not build through pkg_check_modules"
LD_LIBRARY_PATH=$libdir "$work/cxx/build/caller" || fail "the pkg_check_modules caller failed"
for program in "$root"/usr/bin/*; do
    readelf -d "$program" | grep -q "R.*PATH.*\[\$ORIGIN/../$multiarch_libdir\]" ||
        fail "$(basename "$program") lacks the runpath \$ORIGIN/../$multiarch_libdir"
done

# 3. The same without runpaths, as Debian's packaging wants programs on /usr/bin.
cmake -S . -B "$work/build-usr" -DVEMO32R_INSTALL_RPATH=OFF >/dev/null
cmake --build "$work/build-usr" -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" >/dev/null  # relinks
DESTDIR=$work/root-norpath cmake --install "$work/build-usr" >/dev/null
for program in "$work"/root-norpath/usr/bin/*; do
    ! readelf -d "$program" | grep -q 'R.*PATH' || fail "$(basename "$program") has a runpath"
    LD_LIBRARY_PATH=$work/root-norpath/usr/$multiarch_libdir "$program" --help >/dev/null ||
        fail "$(basename "$program") without runpath does not run"
done
echo "install check passed"
