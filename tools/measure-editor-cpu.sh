#!/usr/bin/env bash
# Measures the CPU time the standalone instrument uses with its editor open: idle, and
# with one on-screen key held, at window scales 1.0 and 1.6. Each run starts the
# standalone on a private Xvfb with openbox, without an audio device, and reads the
# process's CPU time from /proc over the measuring interval. It prints the figures
# and always exits 0: CPU figures depend on the machine and are not a pass/fail test.
#
#   tools/measure-editor-cpu.sh [seconds [scale:held ...]]
#
# (default 20 s per figure; the cases default to 1.0:0 1.0:1 1.6:0 1.6:1, where held
# 1 holds middle C with the mouse and 0 leaves the editor idle).
#
# Beside the standalone it builds (target VelmoraBareJuceApp, tools/bare-juce-app)
# and measures a bare JUCE application with one window of the editor's size, idle,
# under the same conditions, and prints the ratio of the standalone's idle figure
# at 1.0 to it: timer wake-ups cost more on a busy machine, so the ratio is what
# compares between runs.
#
# VELMORA_STANDALONE overrides the program; VELMORA_SHOTS names a folder for a
# screenshot of each run.
set -u

cd "$(dirname "$0")/.."

seconds=${1:-20}
app=${VELMORA_STANDALONE:-"build/release/source/VelmoraSynth_artefacts/Release/Standalone/Velmora Synth"}
bare="build/release/tools/bare-juce-app/VelmoraBareJuceApp_artefacts/Release/Bare JUCE App"
shots=${VELMORA_SHOTS:-}

for tool in Xvfb openbox xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "measure-editor-cpu: $tool is not installed (tools/install-deps.sh installs it)"
        exit 0
    fi
done

if [ ! -x "$app" ]; then
    echo "measure-editor-cpu: the standalone is not built ($app)"
    exit 0
fi

ticks_per_second=$(getconf CLK_TCK)
work=$(mktemp -d)
pids=()

cleanup() {
    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() {
    # Fields 14 and 15 of /proc/<pid>/stat: user and system time in clock ticks.
    # The command name (field 2) may hold spaces, so cut after its closing bracket.
    local rest
    rest=$(sed 's/^.*) //' "/proc/$1/stat") || return 1
    set -- $rest
    echo $((${12} + ${13}))
}

# Editor position inside the window: the window's width and height exceed the
# editor's by the frame and title bar; the frame is equal on the left, right and bottom.
editor_point() { # window-id scale panel-x panel-y
    local geometry w h ew eh border
    geometry=$(xdotool getwindowgeometry --shell "$1")
    w=$(echo "$geometry" | sed -n 's/^WIDTH=//p')
    h=$(echo "$geometry" | sed -n 's/^HEIGHT=//p')
    ew=$(awk -v s="$2" 'BEGIN { printf "%d", 1024 * s + 0.5 }')
    eh=$(awk -v s="$2" 'BEGIN { printf "%d", 1146 * s + 0.5 }')
    border=$(((w - ew) / 2))
    awk -v s="$2" -v x="$3" -v y="$4" -v bx="$border" -v by="$((h - eh - border))" \
        'BEGIN { printf "%d %d", bx + x * s, by + y * s }'
}

measure() { # scale held(0/1) [program]
    local scale=$1 held=$2 program=${3:-$app} display pid wid
    local home="$work/home-$scale-$held-$(basename "$program" | tr ' ' _)"
    mkdir -p "$home"

    Xvfb -displayfd 3 -screen 0 2048x2048x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 50); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    display=":$(head -n1 "$work/display")"
    rm -f "$work/display"

    DISPLAY=$display HOME=$home openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1

    env DISPLAY="$display" HOME="$home" JACK_NO_START_SERVER=1 "$program" >/dev/null 2>&1 &
    pid=$!
    pids+=($pid)

    wid=""
    for _ in $(seq 100); do
        wid=$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
        [ -n "$wid" ] && break
        sleep 0.2
    done

    if [ -z "$wid" ]; then
        echo "scale $scale: the window did not appear"
        return
    fi

    sleep 2
    export DISPLAY=$display

    # "+" steps 1.0 -> 1.12 -> 1.25 -> 1.41 -> 1.57 -> 1.6.
    local s=1.0
    if [ "$scale" != "1.0" ] && [ "$program" = "$app" ]; then
        for next in 1.1201171875 1.25390625 1.4052734375 1.57421875 1.599609375; do
            read -r x y < <(editor_point "$wid" "$s" 95 47)
            xdotool mousemove --window "$wid" "$x" "$y" click 1
            sleep 0.7
            s=$next
        done
    fi

    # Middle C, in the lower part of its white key.
    read -r x y < <(editor_point "$wid" "$s" 465 1100)
    xdotool mousemove --window "$wid" "$x" "$y"
    sleep 1
    [ "$held" = 1 ] && xdotool mousedown 1
    sleep 1

    local before after
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")

    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        import -window root "$shots/cpu-$scale-$([ "$held" = 1 ] && echo held || echo idle).png"
    fi

    [ "$held" = 1 ] && xdotool mouseup 1
    unset DISPLAY

    local percent name="standalone"
    [ "$program" = "$app" ] || name="bare JUCE app"
    percent=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v sec="$seconds" \
        'BEGIN { printf "%.2f", 100 * t / hz / sec }')
    echo "$percent" >"$work/result-$name-$scale-$held"
    printf "%-13s scale %s, %s: %5.2f %% of one core\n" "$name" "$scale" \
        "$([ "$held" = 1 ] && echo "one key held" || echo "idle        ")" "$percent"

    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null
    done
    wait 2>/dev/null
    pids=()
}

shift $(($# > 0 ? 1 : 0))
cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=(1.0:0 1.0:1 1.6:0 1.6:1)

echo "CPU use over ${seconds} s per figure (whole process, no audio device):"

if [ ! -x "$bare" ]; then
    cmake --build --preset release --target VelmoraBareJuceApp >"$work/bare-build.log" 2>&1 ||
        echo "measure-editor-cpu: the bare JUCE app did not build (see cmake --build --preset release --target VelmoraBareJuceApp)"
fi
[ -x "$bare" ] && measure 1.0 0 "$bare"

for c in "${cases[@]}"; do
    measure "${c%%:*}" "${c##*:}"
done

if [ -s "$work/result-bare JUCE app-1.0-0" ] && [ -s "$work/result-standalone-1.0-0" ]; then
    awk -v a="$(cat "$work/result-standalone-1.0-0")" -v b="$(cat "$work/result-bare JUCE app-1.0-0")" \
        'BEGIN { if (b > 0) printf "standalone idle / bare JUCE app idle, both at 1.0: %.2f\n", a / b }'
fi
exit 0
