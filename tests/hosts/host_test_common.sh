# shellcheck shell=bash
# Helpers shared by the host test scripts; sourced, not run.
#
# Every script: fails with one clear "FAIL: ..." line and a non-zero exit,
# works in its own temporary folder (removed on exit), and stops every process
# it started, by PID, when it exits for any reason.

set -eEuo pipefail

# A command that fails outside a check still ends the test with a reason.
trap 'echo "FAIL: line $LINENO of $(basename "$0"): \"$BASH_COMMAND\" failed" >&2' ERR

export VELMORA_LV2_URI="https://zorvek.example/lv2/velmora-synth"

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

need_tool()
{
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 ||
            fail "'$tool' is not installed (tools/install-deps.sh installs it)"
    done
}

need_dir()
{
    [ -d "$1" ] || fail "$2 not found at '$1' (build the default target first)"
}

# Processes started with `started PID`; stopped in reverse order on exit.
VELMORA_PIDS=()
started()
{
    VELMORA_PIDS+=("$1")
}

stop_pid()
{
    local pid="$1" i
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for i in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup()
{
    local status=$? i
    for ((i = ${#VELMORA_PIDS[@]} - 1; i >= 0; i--)); do
        stop_pid "${VELMORA_PIDS[$i]}"
    done
    if [ -n "${VELMORA_TMP:-}" ] && [ -d "$VELMORA_TMP" ]; then
        rm -rf "$VELMORA_TMP"
    fi
    exit "$status"
}

VELMORA_TMP="$(mktemp -d "${TMPDIR:-/tmp}/velmora-host-test.XXXXXX")"
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Headless: JUCE's X11 code falls back to ":0.0" when DISPLAY is empty, and a
# plug-in connected to an X server that goes away (another test's Xvfb) takes
# its host down with it. A display number nothing uses keeps the plug-ins off X.
export DISPLAY=":59999"
unset WAYLAND_DISPLAY

# Tools write caches and settings under HOME; keep them out of the real one.
export HOME="$VELMORA_TMP/home"
export XDG_CACHE_HOME="$HOME/.cache" XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME"

# A copy of the LV2 bundle under a name without spaces, in a folder of its own:
# some Debian tools (lv2_validate) split file names on spaces.
# Prints the folder that holds the copy.
lv2_bundle_copy()
{
    local bundle="$1" dir="$VELMORA_TMP/lv2"
    mkdir -p "$dir"
    cp -R "$bundle" "$dir/velmora-synth.lv2"
    echo "$dir"
}

# wait_for TENTHS COMMAND...: polls COMMAND every 0.1 s; 1 when it never succeeds.
wait_for()
{
    local tenths="$1" i
    shift
    for ((i = 0; i < tenths; i++)); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# start_private_xvfb WIDTHxHEIGHT: an X server of the test's own, on a display
# number it picks itself (-displayfd), so that parallel tests never share one;
# DISPLAY points at it afterwards.
start_private_xvfb()
{
    local display_file="$VELMORA_TMP/display"
    Xvfb -displayfd 4 -nolisten tcp -screen 0 "$1x24" 4>"$display_file" >"$VELMORA_TMP/xvfb.log" 2>&1 &
    started $!
    wait_for 100 test -s "$display_file" || fail "Xvfb did not start: $(cat "$VELMORA_TMP/xvfb.log")"
    export DISPLAY=":$(head -n1 "$display_file")"
}

jackd_answers()
{
    kill -0 "$VELMORA_JACKD_PID" 2>/dev/null && timeout 5 jack_lsp >/dev/null 2>&1
}

# start_dummy_jackd RATE: the JACK server $JACK_DEFAULT_SERVER on the dummy
# backend (256-frame periods), polled with short-lived clients (`jack_wait -w`
# gives up when its first connection fails while the server is still starting)
# until it answers; a loaded machine may take a while to start it, so for up to
# 30 s. VELMORA_JACKD_PID holds its process.
start_dummy_jackd()
{
    jackd -n "$JACK_DEFAULT_SERVER" -S --no-realtime -d dummy -r "$1" -p 256 >"$VELMORA_TMP/jackd.log" 2>&1 &
    VELMORA_JACKD_PID=$!
    started "$VELMORA_JACKD_PID"
    if ! wait_for 300 jackd_answers; then
        cat "$VELMORA_TMP/jackd.log" >&2
        kill -0 "$VELMORA_JACKD_PID" 2>/dev/null || fail "jackd exited while starting (its output is above)"
        fail "the JACK server '$JACK_DEFAULT_SERVER' did not answer within 30 s (its output is above)"
    fi
}
