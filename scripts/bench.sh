#!/usr/bin/env bash
# Builds the benchmarks in Release and prints each row's ratio beside its floor, both measured
# in the same run.
#
#   scripts/bench.sh [NAME=SIZES ...] [--benchmark_option ...]
#
# NAME=SIZES sets the sizes of a row (comma-separated, K/M/G multiply by 1,024^n), for example
# CRC_BYTES=1M,64M OPEN_BYTES=1M,16M TREES=1000 TYPES=1000 LANGUAGE_BYTES=42K
# CHECK_TYPES=1000,20000; it reaches the benchmark program as VEMO_BENCH_<NAME>. Other arguments go to the benchmark program, e.g.
# --benchmark_filter=crc or --benchmark_repetitions=5.
set -euo pipefail
cd "$(dirname "$0")/.."

args=()
for arg in "$@"; do
    if [[ "$arg" =~ ^([A-Z_]+)=(.*)$ ]]; then
        export "VEMO_BENCH_${BASH_REMATCH[1]}=${BASH_REMATCH[2]}"
    else
        args+=("$arg")
    fi
done

./scripts/install-deps.sh --benchmarks
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVEMO32R_BUILD_BENCHMARKS=ON \
    -DVEMO32R_BUILD_TESTS=OFF -DVEMO32R_BUILD_TOOLS=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target vemo32r_bench

out=build-bench/bench-results.json
build-bench/vemo32r_bench --benchmark_format=json --benchmark_out="$out" \
    --benchmark_out_format=json "${args[@]}" >/dev/null
python3 scripts/bench_table.py "$out"
