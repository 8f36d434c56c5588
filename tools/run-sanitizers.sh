#!/usr/bin/env bash
# Builds the test suites with sanitizers and runs them.
#   asan  AddressSanitizer + UndefinedBehaviorSanitizer ("asan" preset):
#         everything built, every test
#   tsan  ThreadSanitizer ("tsan" preset): the processor, preset, editor and
#         reliability tests (velmora_tests), the concurrency test among them,
#         without the ten-minute stress test
#   all   both (the default)
#   ci    what CI runs: one clang 14 build ("ci-sanitize" preset) with
#         AddressSanitizer, UBSan and fuzzer coverage, of the DSP, processor,
#         preset, editor, reliability and renderer tests (every test but the
#         host tests, whose plug-in modules such a build cannot link) and of the
#         fuzz targets, which tools/run-fuzz.sh then runs from the same build
# Fails when a test fails, or when the output holds a sanitizer report, a JUCE
# assertion or a report of JUCE's leak detector.
#
# Usage: tools/run-sanitizers.sh [asan|tsan|all|ci]
# Environment:
#   VELMORA_JOBS       parallel build and test jobs (default: the number of cores)
#   VELMORA_ASAN_DIR   build folder of the asan build (default: build/asan)
#   VELMORA_TSAN_DIR   build folder of the tsan build (default: build/tsan)
#   VELMORA_CI_DIR     build folder of the ci build (default: build/ci-sanitize)
#   VELMORA_TSAN_SKIP  CTest regular expression of the tests not run under
#                      ThreadSanitizer (default: ^Stress\.|_NOT_BUILT$)
set -euo pipefail

cd "$(dirname "$0")/.."
root="$(pwd)"
which="${1:-all}"
jobs="${VELMORA_JOBS:-$(nproc)}"

case "$which" in
    asan | tsan | all | ci) ;;
    *)
        echo "usage: $0 [asan|tsan|all|ci]" >&2
        exit 2
        ;;
esac

tools/install-deps.sh

# Lines that fail a run even when every test passed: sanitizer reports (some
# are printed by a process that still exits 0), JUCE assertions (which only
# log in optimised builds) and JUCE's leaked-object reports.
report_pattern='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: ThreadSanitizer|JUCE Assertion failure|Leaked objects detected'

# run <preset> <build folder> <targets, or "all"> <ctest arguments...>
run() {
    local preset="$1" dir="$2" targets="$3"
    shift 3
    local log="$dir/sanitizer-tests.log"

    echo "== $preset: configuring and building in $dir"
    # (errexit does not apply inside a function called before "||".)
    cmake --preset "$preset" -B "$dir" >/dev/null || return 1
    if [ "$targets" = all ]; then
        cmake --build "$dir" -j "$jobs" || return 1
    else
        cmake --build "$dir" -j "$jobs" --target $targets || return 1
    fi

    echo "== $preset: running the tests"
    local status=0
    local start=$SECONDS
    ctest --test-dir "$dir" -j "$jobs" --timeout 1800 -V "$@" >"$log" 2>&1 || status=$?
    echo "== $preset: tests took $((SECONDS - start)) s; the full output is in $log"

    grep -E "tests passed|tests failed|\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception|Not Run" "$log" || true

    if [ $status -ne 0 ]; then
        echo "== $preset: some tests failed" >&2
        grep -n -B2 -A20 -E "\[  FAILED  \]|\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception" "$log" | head -200 >&2 || true
        return 1
    fi

    if grep -n -E "$report_pattern" "$log" | head -50 >&2; then
        echo "== $preset: the output holds a sanitizer or JUCE report (see above and $log)" >&2
        return 1
    fi

    echo "== $preset: clean"
}

# Symbolised stacks in the reports (llvm-14 is among the installed packages).
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
tsan_symbolizer=""
if [ -x "$symbolizer" ]; then
    export ASAN_SYMBOLIZER_PATH="$symbolizer"
    tsan_symbolizer=":external_symbolizer_path=$symbolizer"
fi

status=0

asan_options="detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"

if [ "$which" = ci ]; then
    ASAN_OPTIONS="$asan_options" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        run ci-sanitize "${VELMORA_CI_DIR:-build/ci-sanitize}" \
            "velmora_dsp_tests velmora_tests velmora_render_tests velmora-render VelmoraSynth_Standalone velmora_fuzzers" \
            -E "_NOT_BUILT\$" || status=1
fi

if [ "$which" = asan ] || [ "$which" = all ]; then
    # Leaks are reported at exit; a UBSan finding stops the test (the build
    # uses -fno-sanitize-recover=all) and prints its stack.
    ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        run asan "${VELMORA_ASAN_DIR:-build/asan}" all || status=1
fi

if [ "$which" = tsan ] || [ "$which" = all ]; then
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/reliability/tsan-suppressions.txt$tsan_symbolizer" \
        run tsan "${VELMORA_TSAN_DIR:-build/tsan}" velmora_tests \
            -E "${VELMORA_TSAN_SKIP:-^Stress\\.|_NOT_BUILT\$}" || status=1
fi

exit $status
