#!/usr/bin/env bash
# Builds the standalone instrument and starts it.
set -euo pipefail

cd "$(dirname "$0")/.."

tools/install-deps.sh

cmake --preset release >/dev/null
# The offline renderer too: without a display, the message below suggests it.
cmake --build --preset release -j "$(nproc)" --target VelmoraSynth_Standalone velmora-render

app="build/release/source/VelmoraSynth_artefacts/Release/Standalone/Velmora Synth"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Velmora Synth is built ($app), but starting it needs a display." >&2
    echo "Run this command from a desktop session, or render offline instead, e.g.:" >&2
    echo "  \"$(pwd)/build/release/tools/render/velmora-render\" --preset \"Warm Pad\" --phrase chord --out warm-pad.wav" >&2
    exit 2
fi

exec "$app" "$@"
