#!/usr/bin/env bash
# CI: builds the API reference from include/vemo32r.h (target doc) and fails on any Doxygen
# warning, such as an undocumented function, parameter or status; then checks that
# -DVEMO32R_INSTALL_DOCS=ON installs it. Installs no packages: Doxygen comes from
# scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-docs}
if ! command -v doxygen >/dev/null; then
    echo "ci-docs: doxygen is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
cmake -S . -B "$build" -DVEMO32R_BUILD_TESTS=OFF -DVEMO32R_BUILD_TOOLS=OFF \
    -DVEMO32R_INSTALL_DOCS=ON -DVEMO32R_INSTALL_PYTHON=OFF >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))"
if [ -s "$build/doc/warnings.log" ]; then
    cat "$build/doc/warnings.log" >&2
    exit 1
fi
# With VEMO32R_INSTALL_DOCS the reference is installed beside the other documents.
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
cmake --install "$build" --prefix "$installed" >/dev/null
if [ ! -f "$installed/share/doc/vemo32r/html/index.html" ]; then
    echo "ci-docs: the HTML reference is not installed in share/doc/vemo32r/html" >&2
    exit 1
fi
echo "ci-docs: the API reference is in $build/doc/html/index.html"
