#!/usr/bin/env bash
# Builds the DSP library and its tests with the compiler flags a distribution may set for the
# whole build (CXXFLAGS naming another instruction set than the project's x86-64-v2 baseline)
# and runs those tests: every flag set must build and give the same samples.
# Usage: tools/test-packager-flags.sh   (VELMORA_JOBS sets the build parallelism)
set -euo pipefail

cd "$(dirname "$0")/.."

if [ "$(uname -m)" != x86_64 ]; then
    echo "test-packager-flags: x86-64 flag sets, nothing to do on $(uname -m)"
    exit 0
fi

tools/install-deps.sh

jobs="${VELMORA_JOBS:-$(nproc)}"
work="$(mktemp -d "${TMPDIR:-/tmp}/velmora-flags.XXXXXX")"
trap 'rm -rf "$work"' EXIT

flag_sets=(
    "-O2 -mavx2 -mfma"
    "-O2 -march=x86-64-v3"
    "-O2 -march=native"
)

for flags in "${flag_sets[@]}"; do
    build="$work/$(echo "$flags" | tr -c 'a-zA-Z0-9\n' '_')"
    echo "== CXXFLAGS=\"$flags\""
    CXXFLAGS="$flags" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_HOST_TESTS=OFF >/dev/null
    cmake --build "$build" -j "$jobs" --target velmora_dsp_tests >"$build/build.log" 2>&1 ||
        { tail -40 "$build/build.log" >&2; exit 1; }
    "$build/tests/velmora_dsp_tests" --gtest_brief=1 >"$build/tests.log" 2>&1 ||
        { tail -60 "$build/tests.log" >&2; exit 1; }
    tail -1 "$build/tests.log"
done

echo "Every flag set built and passed the DSP tests."
