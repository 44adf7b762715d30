#!/usr/bin/env bash
# Installs what building and testing need, when it is missing (Debian packages); with
# --benchmarks also what the benchmarks need.
set -euo pipefail
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
[ -f /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
command -v pkg-config >/dev/null || need+=(pkg-config)
command -v doxygen >/dev/null || need+=(doxygen)
# The Python package's tests: pytest, and pip with setuptools for its install check.
/usr/bin/python3 -c "import pytest" 2>/dev/null || need+=(python3-pytest)
# The tests validate descriptions against their JSON Schema (scripts/validate-descriptions.py).
/usr/bin/python3 -c "import jsonschema" 2>/dev/null || need+=(python3-jsonschema)
{ /usr/bin/python3 -c "import pip" && /usr/bin/python3 -c "import setuptools, wheel"; } \
    2>/dev/null || need+=(python3-pip python3-setuptools python3-wheel)
# The benchmarks (scripts/bench.sh) also need Google Benchmark.
if [ "${1:-}" = "--benchmarks" ]; then
    [ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
    command -v python3 >/dev/null || need+=(python3)
fi
# The thread test runs against a ThreadSanitizer build made with clang.
command -v clang++ >/dev/null || need+=(clang)
[ -f "$(clang++ -print-file-name=libclang_rt.tsan-x86_64.a 2>/dev/null)" ] || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${need[@]}"
fi
