#!/usr/bin/env bash
# Builds the DSP library, the processor tests and velmora-render for ARM64, cross-compiled with
# Debian's aarch64 toolchain (cmake/aarch64-linux-gnu.cmake), runs a representative set of the
# DSP and processor tests under qemu-user, and checks that the ARM64 velmora-render renders
# factory presets bit for bit like the x86-64 one. Installs what it needs; the arm64 packages
# come from Debian's multiarch archive, so the script adds that architecture first.
# Usage: tools/test-aarch64.sh   (VELMORA_JOBS sets the build parallelism)
set -euo pipefail

cd "$(dirname "$0")/.."

if [ "$(uname -m)" != x86_64 ]; then
    echo "test-aarch64: cross-builds from x86-64, nothing to do on $(uname -m)"
    exit 0
fi

tools/install-deps.sh

host_packages=(g++-aarch64-linux-gnu qemu-user)
target_packages=(
    libasound2-dev libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev zlib1g-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
    libgtest-dev
)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for p in "${host_packages[@]}"; do installed "$p" || missing+=("$p"); done
for p in "${target_packages[@]}"; do installed "$p:arm64" || missing+=("$p:arm64"); done

if [ ${#missing[@]} -ne 0 ]; then
    SUDO=
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    echo "Installing: ${missing[*]}"
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        $SUDO dpkg --add-architecture arm64
    fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

jobs="${VELMORA_JOBS:-$(nproc)}"
build=build/aarch64
work="$(mktemp -d "${TMPDIR:-/tmp}/velmora-aarch64.XXXXXX")"
trap 'rm -rf "$work"' EXIT

started=$SECONDS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_HOST_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target velmora_dsp_tests velmora_tests velmora-render \
    >"$work/build.log" 2>&1 || { tail -60 "$work/build.log" >&2; exit 1; }

# The x86-64 renderer the ARM64 one is compared with.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target velmora-render >"$work/build-x86.log" 2>&1 ||
    { tail -60 "$work/build-x86.log" >&2; exit 1; }
echo "== aarch64: built in $((SECONDS - started)) s"

# Runs an ARM64 program under qemu-user in a process group of its own, for at most ten minutes,
# and ends whatever of that group is left when it returns: a guest's threads and children may
# outlive it under emulation and do not always answer SIGTERM.
arm() {
    setsid timeout -s KILL 600 qemu-aarch64 -L /usr/aarch64-linux-gnu "$@" &
    local group=$! status=0
    wait "$group" || status=$?
    kill -KILL -- "-$group" 2>/dev/null || true
    return "$status"
}

# Under emulation the tests run some fifty times slower, so the long sweeps of the scalar
# functions (the same C++ on every machine) and the longer repetitions of cases that others
# already cover stay on x86-64; everything else runs.
dsp_skip='FastMath.*OverPitchAndTuningExponents:FastMath.*OverTheEnginesAngles'
dsp_skip+=':FastMath.*OverTheWaveformInputs:*randomChanges?:*randomChanges1?'
dsp_skip+=':Rates/FxReferenceTest.*/3:Rates/FxReferenceTest.*/4:Rates/FxReferenceTest.*/5'
# The processor tests that render audio through the synthesiser, the voices' rate groups and
# the effects, and the saved state; the editor and file tests have nothing ARM64 may change.
processor_set='AudioBlock*:SilenceSkipAtStart*:Layouts/SilenceSkip*:Quality.*:UnpreparedBlock*'
processor_set+=':VoiceRateGroups*:VoiceStealing*:StealFade*:TuningPlayback*:KeyboardMidiBridge*'
processor_set+=':ParameterPointers*:ParameterLayout*:HostInterface*:State.*:PresetRecall*'
# The longest of the quality tests, and the lock and allocation counters of RealtimeSafety, which
# wrap the C library's own functions and never return under qemu-user; and the test of a latency
# change from a second thread reaching the host through the message loop, which waits for that
# loop forever under qemu-user (it holds no sound code: what it checks is the same on every CPU).
processor_skip='Quality.StandardAfterHighIsBitIdenticalToAProcessorThatNeverLeftStandard'
processor_skip+=':Quality.ALatencyChangeOffTheMessageThreadReachesTheHostOnTheMessageThread'

step=$SECONDS
arm "$build/tests/velmora_dsp_tests" --gtest_brief=1 --gtest_filter="-$dsp_skip" \
    >"$work/dsp-tests.log" 2>&1 || { tail -60 "$work/dsp-tests.log" >&2; exit 1; }
grep -E "tests? from .* ran|PASSED" "$work/dsp-tests.log"
arm "$build/tests/velmora_tests" --gtest_brief=1 \
    --gtest_filter="$processor_set:-$processor_skip" \
    >"$work/processor-tests.log" 2>&1 || { tail -60 "$work/processor-tests.log" >&2; exit 1; }
grep -E "tests? from .* ran|PASSED" "$work/processor-tests.log"
if grep -n "JUCE Assertion failure" "$work/processor-tests.log" >&2; then
    echo "A JUCE assertion fired during the ARM64 tests" >&2
    exit 1
fi
echo "== aarch64: tests under qemu took $((SECONDS - step)) s"

# Factory presets of every category on their phrases, at both qualities, two rates and an odd
# block size: the ARM64 renders must be the x86-64 renders, byte for byte.
step=$SECONDS
renders=(
    "--preset 0 --phrase chord"
    "--preset 20 --phrase chord"
    "--preset 45 --phrase arp"
    "--preset 70 --phrase melody"
    "--preset 100 --phrase strikes"
    "--preset 127 --phrase held"
    "--preset 90 --phrase chord --quality high"
    "--preset 30 --phrase bass --sample-rate 44100 --block-size 100"
)

for i in "${!renders[@]}"; do
    read -r -a args <<<"${renders[$i]}"
    build/release/tools/render/velmora-render "${args[@]}" --out "$work/x86-64-$i.wav" >/dev/null
    arm "$build/tools/render/velmora-render" "${args[@]}" --out "$work/aarch64-$i.wav" >/dev/null
    if ! cmp -s "$work/x86-64-$i.wav" "$work/aarch64-$i.wav"; then
        echo "The ARM64 render differs from the x86-64 one: velmora-render ${renders[$i]}" >&2
        exit 1
    fi
    echo "same samples on aarch64 and x86-64: velmora-render ${renders[$i]}"
done
echo "== aarch64: renders compared in $((SECONDS - step)) s"

echo "The ARM64 build passed its tests and renders like x86-64 ($((SECONDS - started)) s)."
