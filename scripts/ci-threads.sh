#!/usr/bin/env bash
# CI: the thread tests against a ThreadSanitizer build of the library, built with clang; any
# report of ThreadSanitizer fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

build=build-tsan
CC=clang CXX=clang++ cmake -S . -B "$build" -DVEMO32R_SANITIZE_THREAD=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DVEMO32R_BUILD_TOOLS=OFF
cmake --build "$build" -j"$(nproc)" --target vemo32r test_threads
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$build/test_threads" \
    --gtest_filter='-HandleLife.ForkWhileAThreadIsBusyInTheLibrary'
# The fork handlers hold every record's lock at once, more locks than ThreadSanitizer's
# deadlock detector can follow in one thread; the fork test runs without that detector (races
# are still reported), after the others have checked the order of the locks with it.
TSAN_OPTIONS="halt_on_error=1 detect_deadlocks=0" "$build/test_threads" \
    --gtest_filter='HandleLife.ForkWhileAThreadIsBusyInTheLibrary'
