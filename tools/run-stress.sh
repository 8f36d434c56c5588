#!/usr/bin/env bash
# The long stress run: ten minutes of random playing and automation at 8 to
# 192 kHz (about a minute and a half of wall time). The normal test run plays
# the same scenes at the same rates for half a minute.
# Usage: tools/run-stress.sh [seconds of audio]   (default: 600)
set -euo pipefail

cd "$(dirname "$0")/.."
seconds="${1:-600}"

tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target velmora_tests

VELMORA_STRESS_SECONDS="$seconds" build/release/tests/velmora_tests --gtest_filter='Stress.*'
