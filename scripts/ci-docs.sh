#!/usr/bin/env bash
# CI: builds the API reference from include/vemo32r.h (target doc) and fails on any Doxygen
# warning, such as an undocumented function, parameter or status. Installs nothing: Doxygen
# comes from scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-docs}
if ! command -v doxygen >/dev/null; then
    echo "ci-docs: doxygen is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
cmake -S . -B "$build" -DVEMO32R_BUILD_TESTS=OFF -DVEMO32R_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" --target doc
if [ -s "$build/doc/warnings.log" ]; then
    cat "$build/doc/warnings.log" >&2
    exit 1
fi
echo "ci-docs: the API reference is in $build/doc/html/index.html"
