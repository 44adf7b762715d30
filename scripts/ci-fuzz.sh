#!/usr/bin/env bash
# CI: builds the fuzz targets and runs each for 20 seconds on its seed corpus, all at once. Any
# crash, leak, hang, sanitizer report or allocation above 2 GB fails.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
    need+=(libclang-rt-14-dev)
# The vemo tool's targets build its code, which reads its command line and JSON with these.
[ -e /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
[ -e /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
if [ ${#need[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${need[@]}"
fi

rm -rf build-fuzz/ci-runs
./scripts/fuzz.sh -t 20 -o build-fuzz/ci-runs
