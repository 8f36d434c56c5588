#!/usr/bin/env bash
# Builds everything and runs every test: installs what the machine lacks,
# configures and builds the release preset, runs CTest, and fails when any
# test fails, any output line reports a JUCE assertion, or a C++ file deviates
# from the repo's .clang-format.
# Usage: tools/run-tests.sh [preset]   (default: release; VELMORA_JOBS sets the parallelism)
set -euo pipefail

cd "$(dirname "$0")/.."
preset="${1:-release}"

tools/install-deps.sh

jobs="${VELMORA_JOBS:-$(nproc)}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"

log="build/$preset/test-output.log"
mkdir -p "build/$preset"

set +e
ctest --preset "$preset" -j "$jobs" --timeout 900 -V >"$log" 2>&1
status=$?
set -e

# Show the summary and any failures, keep the full log on disk.
grep -E "tests passed|tests failed|\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception|Not Run" "$log" || true

if [ $status -ne 0 ]; then
    echo "Some tests failed; the full output is in $log" >&2
    grep -n -B2 -A20 -E "\[  FAILED  \]|\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception" "$log" | head -200 >&2 || true
    exit $status
fi

# One assertion is allowed: JUCE 7.0.5's LV2 client, hosted by JUCE's own LV2
# host in the hosting test, now and then finds NaN garbage in its internal
# buffer before processBlock (which clears the buffer first).
if grep -n "JUCE Assertion failure" "$log" | grep -v "JUCE Assertion failure in juce_LV2_Client.cpp:557$" >&2; then
    echo "A JUCE assertion fired during the tests (see above and $log)" >&2
    exit 1
fi

if ! tools/check-format.sh; then
    echo "The tests passed, but the formatting check failed" >&2
    exit 1
fi

echo "All tests passed."
