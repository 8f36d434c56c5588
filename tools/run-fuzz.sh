#!/usr/bin/env bash
# Builds the libFuzzer targets ("fuzz" preset: clang 14 with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each for a fixed time, starting from
# its seed corpus in fuzz/corpus/<target>.
#
# Usage: tools/run-fuzz.sh [seconds per target] [target...]
#   seconds  default 60
#   targets  state_blob state_xml user_preset favorites render_midi render_preset
#            (default: all)
# Environment:
#   VELMORA_FUZZ_DIR  build folder (default: build/fuzz)
#   VELMORA_JOBS      parallel build jobs (default: the number of cores)
#
# A target fails on a crash, a sanitizer report, a leak, an input that takes
# longer than 10 s, a failed consistency check, a JUCE assertion or a report of
# JUCE's leak detector. The input that caused it is kept in
# <build>/fuzz-artifacts/<target>/; put it into fuzz/regressions/<target>/
# (the reliability tests replay every file there) and fix the cause. Inputs
# that found new code are collected in <build>/fuzz-corpus/<target>/, never in
# the seed folders of the repository.
set -euo pipefail

cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(state_blob state_xml user_preset favorites render_midi render_preset)
build="${VELMORA_FUZZ_DIR:-build/fuzz}"
jobs="${VELMORA_JOBS:-$(nproc)}"

tools/install-deps.sh

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target velmora_fuzzers

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()

for target in "${targets[@]}"; do
    binary="$build/fuzz/velmora_fuzz_$target"
    seeds="fuzz/corpus/$target"
    work="$build/fuzz-corpus/$target"
    artifacts="$build/fuzz-artifacts/$target"
    log="$build/fuzz-$target.log"

    if [ ! -x "$binary" ] || [ ! -d "$seeds" ]; then
        echo "unknown fuzz target: $target" >&2
        exit 2
    fi

    mkdir -p "$work" "$artifacts"
    echo "== $target: fuzzing for $seconds s"

    # A dictionary of the format's tokens, where the target has one.
    dict=()
    [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")

    status=0
    "$binary" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1 || status=$?

    grep -E "^Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb" "$log" || true

    if [ $status -ne 0 ]; then
        echo "== $target: FAILED (exit $status); the output is in $log, the input in $artifacts/" >&2
        grep -n -E "ERROR:|runtime error:|velmora fuzz check failed|JUCE Assertion failure|SUMMARY" "$log" | head -20 >&2 || true
        failed+=("$target")
    elif grep -n -E "JUCE Assertion failure|Leaked objects detected" "$log" >&2; then
        echo "== $target: FAILED: JUCE reported a problem outside an input (see $log)" >&2
        failed+=("$target")
    else
        echo "== $target: clean"
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "Fuzz targets that failed: ${failed[*]}" >&2
    exit 1
fi

echo "All fuzz targets ran clean."
