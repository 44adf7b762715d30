#!/usr/bin/env bash
# CI: the thread test against a ThreadSanitizer build of the library, built with clang; any
# report of ThreadSanitizer fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

build=build-tsan
CC=clang CXX=clang++ cmake -S . -B "$build" -DVEMO32R_SANITIZE_THREAD=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DVEMO32R_BUILD_TOOLS=OFF
cmake --build "$build" -j"$(nproc)" --target vemo32r test_threads
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$build/test_threads"
