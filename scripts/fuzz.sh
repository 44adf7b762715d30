#!/usr/bin/env bash
# Builds the fuzz targets and runs each of them for a given time on its seed corpus, all at once.
#
#   scripts/fuzz.sh [-t seconds] [-f workers] [-o directory] [target ...]
#
#   -t  seconds each target runs (default 60)
#   -f  fuzzing processes per target (libFuzzer's fork mode; default 1)
#   -o  where the growing corpora, the logs and any failing inputs go (default build-fuzz/runs)
#   target: type_file fpt_file language_file catalog format_file language_table registry
#           type_tree, and the vemo tool's show_type show_fpt show_language show_catalog
#           show_text check description build (default: all)
#
# A target fails on a crash, a sanitizer report, a leak, an input that runs longer than 10
# seconds (40 for the tool's targets, which run a command four times per input), or more than
# 2 GB of memory. The script ends non-zero when any target failed and
# prints each one's last status line (executions, coverage, features).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
workers=1
out=build-fuzz/runs
while getopts "t:f:o:" option; do
    case "$option" in
        t) seconds=$OPTARG ;;
        f) workers=$OPTARG ;;
        o) out=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(type_file fpt_file language_file catalog format_file
    language_table registry type_tree show_type show_fpt show_language show_catalog show_text
    check description build)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVEMO32R_BUILD_FUZZERS=ON -DVEMO32R_SANITIZE=ON \
    -DVEMO32R_BUILD_TOOLS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    >/dev/null
cmake --build build-fuzz --target fuzzers -j"$(nproc)"

mkdir -p "$out"
out=$(cd "$out" && pwd)
bin=$(pwd)/build-fuzz
seeds=$bin/fuzz/corpus
options=(-rss_limit_mb=2048 -malloc_limit_mb=2048 -max_total_time="$seconds"
    -print_final_stats=1)
[ "$workers" -le 1 ] || options+=(-fork="$workers")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

pids=()
for target in "${targets[@]}"; do
    mkdir -p "$out/$target/corpus" "$out/$target/findings"
    # An input of a library target gets 10 seconds; the tool's targets run the whole command
    # four times per input (text and JSON, both CRC states), so they get four times as long.
    case "$target" in
        show_* | check | description | build) timeout=40 ;;
        *) timeout=10 ;;
    esac
    (
        cd "$out/$target"
        exec "$bin/${target}_fuzzer" \
            "${options[@]}" -timeout="$timeout" -artifact_prefix="$out/$target/findings/" \
            corpus "$seeds/$target" >"$out/$target/log" 2>&1
    ) &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        result=ok
    else
        result=FAILED
        failed=1
    fi
    summary=$(grep -E '^#[0-9]+' "$out/$target/log" | tail -1 || true)
    echo "$target: $result: $summary"
    [ "$result" = ok ] || tail -40 "$out/$target/log"
done
exit "$failed"
