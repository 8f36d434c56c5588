#!/usr/bin/env bash
# Builds the libFuzzer targets ("fuzz" preset: clang 14 with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each for a fixed time, starting from
# its seed corpus in fuzz/corpus/<target> with its dictionary
# fuzz/dictionaries/<target>.dict.
#
# Usage: tools/run-fuzz.sh [seconds per target] [target...]
#   seconds  default 60
#   targets  state_blob state_xml user_preset favorites tuning render_midi render_preset
#            (default: all)
# Environment:
#   VELMORA_FUZZ_DIR       build folder (default: build/fuzz)
#   VELMORA_FUZZ_PRESET    configure preset of that folder (default: fuzz; CI uses
#                          ci-sanitize, whose build also holds the sanitizer tests)
#   VELMORA_JOBS           parallel build jobs (default: the number of cores)
#   VELMORA_FUZZ_PARALLEL  1: run the targets at the same time, one process
#                          (one core) each, instead of one after the other
#
# Inputs may be up to 1.1 MB, past the processor's 1 MB limit for state texts
# and data files, so that the fuzzers can reach the sizes where slow reading
# shows. A target fails on a crash, a sanitizer report, a leak, an input that
# takes longer than 5 s (restoring any state or reading any file takes a few
# milliseconds; the limit leaves room for the sanitizers and a busy machine),
# a failed consistency check, a JUCE assertion or a report of JUCE's leak
# detector. The input that caused it is kept in <build>/fuzz-artifacts/<target>/;
# put it into fuzz/regressions/<target>/ (the reliability tests replay every
# file there) and fix the cause. Inputs that found new code are collected in
# <build>/fuzz-corpus/<target>/, never in the seed folders of the repository.
set -euo pipefail

cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(state_blob state_xml user_preset favorites tuning render_midi render_preset)
build="${VELMORA_FUZZ_DIR:-build/fuzz}"
jobs="${VELMORA_JOBS:-$(nproc)}"

tools/install-deps.sh

cmake --preset "${VELMORA_FUZZ_PRESET:-fuzz}" -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target velmora_fuzzers

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
max_len=1100000
timeout=5

# Runs one target; prints its figures and returns non-zero when it failed.
fuzz_one() {
    local target="$1"
    local binary="$build/fuzz/velmora_fuzz_$target"
    local seeds="fuzz/corpus/$target"
    local dict="fuzz/dictionaries/$target.dict"
    local work="$build/fuzz-corpus/$target"
    local artifacts="$build/fuzz-artifacts/$target"
    local log="$build/fuzz-$target.log"

    mkdir -p "$work" "$artifacts"
    echo "== $target: fuzzing for $seconds s"

    local status=0
    "$binary" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
        -max_len="$max_len" -dict="$dict" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1 &
    local pid=$!
    wait "$pid" || status=$?

    # A fuzzer ended by a sanitizer, a timeout or a signal cannot remove its
    # private data folder itself.
    rm -rf "${TMPDIR:-/tmp}/velmora-fuzz-$pid"

    local runs corpus
    runs="$(grep -E "^stat::number_of_executed_units" "$log" | awk '{print $2}')"
    corpus="$(find "$work" -type f | wc -l)"
    echo "== $target: ${runs:-?} executions, corpus $corpus inputs ($(du -sh "$work" | cut -f1))"
    grep -E "stat::peak_rss_mb" "$log" | sed "s/^/== $target: /" || true

    if [ $status -ne 0 ]; then
        echo "== $target: FAILED (exit $status); the output is in $log, the input in $artifacts/" >&2
        grep -n -E "ERROR:|runtime error:|velmora fuzz check failed|JUCE Assertion failure|SUMMARY" "$log" | head -20 >&2 || true
        return 1
    elif grep -n -E "JUCE Assertion failure|Leaked objects detected" "$log" >&2; then
        echo "== $target: FAILED: JUCE reported a problem outside an input (see $log)" >&2
        return 1
    fi

    echo "== $target: clean"
}

for target in "${targets[@]}"; do
    if [ ! -x "$build/fuzz/velmora_fuzz_$target" ] || [ ! -d "fuzz/corpus/$target" ] ||
        [ ! -f "fuzz/dictionaries/$target.dict" ]; then
        echo "unknown fuzz target: $target" >&2
        exit 2
    fi
done

if [ "${VELMORA_FUZZ_PARALLEL:-0}" = 1 ]; then
    declare -A pids
    for target in "${targets[@]}"; do
        fuzz_one "$target" >"$build/fuzz-$target.summary" 2>&1 &
        pids[$target]=$!
    done
    for target in "${targets[@]}"; do
        wait "${pids[$target]}" || failed+=("$target")
        cat "$build/fuzz-$target.summary"
    done
else
    for target in "${targets[@]}"; do
        fuzz_one "$target" || failed+=("$target")
    done
fi

if [ ${#failed[@]} -ne 0 ]; then
    echo "Fuzz targets that failed: ${failed[*]}" >&2
    exit 1
fi

echo "All fuzz targets ran clean."
