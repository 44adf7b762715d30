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
# The checks of the manual page and of the shell completion, and the Python type check.
command -v mandoc >/dev/null || need+=(mandoc)
command -v zsh >/dev/null || need+=(zsh)
command -v mypy >/dev/null || need+=(mypy)
command -v doxygen >/dev/null || need+=(doxygen)
# The Python package's tests: pytest, and venv with ensurepip for its offline install check.
/usr/bin/python3 -c "import pytest" 2>/dev/null || need+=(python3-pytest)
/usr/bin/python3 -c "import ensurepip, venv" 2>/dev/null || need+=(python3-venv)
# The tests validate descriptions against their JSON Schema (scripts/validate-descriptions.py).
/usr/bin/python3 -c "import jsonschema" 2>/dev/null || need+=(python3-jsonschema)
# The benchmarks (scripts/bench.sh) also need Google Benchmark.
if [ "${1:-}" = "--benchmarks" ]; then
    [ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
    command -v python3 >/dev/null || need+=(python3)
fi
# The browser tests of vemo html: Chromium, Node with npm, a font for the pages' texts, and
# puppeteer-core (below).
command -v chromium >/dev/null || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
[ -d /usr/share/fonts/truetype/dejavu ] || need+=(fonts-dejavu-core)
# The thread test runs against a ThreadSanitizer build made with clang.
command -v clang++ >/dev/null || need+=(clang)
[ -f "$(clang++ -print-file-name=libclang_rt.tsan-x86_64.a 2>/dev/null)" ] || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${need[@]}"
fi
# puppeteer-core, at the version tests/html/package.json names, into tests/html/node_modules.
html_tests=$(cd "$(dirname "$0")/../tests/html" && pwd)
want=$(sed -n 's/.*"puppeteer-core": "\(.*\)".*/\1/p' "$html_tests/package.json")
have=$(sed -n 's/^  "version": "\(.*\)",$/\1/p' \
    "$html_tests/node_modules/puppeteer-core/package.json" 2>/dev/null || true)
if [ "$want" != "$have" ]; then
    npm ci --prefix "$html_tests" --no-audit --no-fund --loglevel=error
fi
