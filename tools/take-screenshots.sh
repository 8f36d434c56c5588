#!/usr/bin/env bash
# Screenshots of the standalone instrument on private X servers with a window
# manager: the editor as it opens on 1920 x 1080 and 1366 x 768 screens, at scales
# 0.6, 1.0 and 1.6 (with a key held and a tooltip showing), the Save dialog, the
# preset browser and the audio settings. The pictures go to build/screenshots (or the folder given).
set -u

cd "$(dirname "$0")/.."

out=${1:-build/screenshots}
app="build/release/source/VelmoraSynth_artefacts/Release/Standalone/Velmora Synth"
mkdir -p "$out"

for tool in Xvfb openbox xdotool import; do
    command -v "$tool" >/dev/null || { echo "take-screenshots: $tool is not installed"; exit 0; }
done
[ -x "$app" ] || { echo "take-screenshots: the standalone is not built"; exit 0; }

work=$(mktemp -d)
pids=()
stop_all() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

start_session() { # screen
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/display")"
    rm -f "$work/display"
    mkdir -p "$work/home"
    HOME="$work/home" openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    env HOME="$work/home" JACK_NO_START_SERVER=1 "$app" >/dev/null 2>&1 &
    pids+=($!)
    wid=""
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --name '^Velmora Synth$' 2>/dev/null | head -n1)
        [ -n "$wid" ] && break
        sleep 0.2
    done
    sleep 2
}

# Panel point (x, y) in window coordinates, for the window's current size.
panel_point() {
    local geometry w h s ew eh border
    geometry=$(xdotool getwindowgeometry --shell "$wid")
    w=$(echo "$geometry" | sed -n 's/^WIDTH=//p')
    h=$(echo "$geometry" | sed -n 's/^HEIGHT=//p')
    # The editor fills the window but for the frame (equal on three sides) and the title bar.
    awk -v w="$w" -v h="$h" -v x="$1" -v y="$2" 'BEGIN {
        border = 4; title = h - 2 * border;
        s = (w - 2 * border) / 1024; eh = 1146 * s; top = h - border - eh;
        printf "%d %d", border + x * s, top + y * s }'
}

click_panel() { read -r x y < <(panel_point "$1" "$2"); xdotool mousemove --window "$wid" "$x" "$y" click 1; sleep 0.8; }
geometry() { xdotool getwindowgeometry "$wid" | tr '\n' ' '; echo; }

for screen in 1920x1080 1366x768; do
    start_session "${screen}x24"
    echo "$screen: $(geometry)"
    import -window root "$out/open-on-$screen.png"
    stop_all
done

start_session 2048x2048x24
echo "2048x2048: $(geometry)"
import -window root "$out/scale-1.0.png"

# A held key and a tooltip at 1.0.
read -r x y < <(panel_point 465 1100)
xdotool mousemove --window "$wid" "$x" "$y" mousedown 1
sleep 1
import -window root "$out/scale-1.0-key-held.png"
xdotool mouseup 1
click_panel 95 47
click_panel 95 47
click_panel 95 47
click_panel 95 47
click_panel 95 47
read -r x y < <(panel_point 95 47)
xdotool mousemove --window "$wid" "$((x + 1))" "$y"
sleep 1.5
echo "after five +: $(geometry)"
import -window root "$out/scale-1.6-tooltip.png"
for _ in $(seq 9); do click_panel 43 47; done
echo "after nine -: $(geometry)"
import -window root "$out/scale-0.6.png"

# The Save dialog, with a name typed straight away.
click_panel 798 47
xdotool type --delay 80 "My Pad"
sleep 0.5
import -window root "$out/dialog-save-live.png"
xdotool key Escape
sleep 0.5

# The preset browser opened with "Browse", a search typed straight in, the cursor
# moved down one and that preset recalled with Return.
click_panel 665 23
xdotool type --delay 80 "pad"
sleep 0.5
import -window root "$out/browser-search-live.png"
xdotool key Down Return
sleep 0.8
import -window root "$out/browser-recalled-live.png"
xdotool key Escape
sleep 0.5

# The audio settings from the title bar's Options menu.
xdotool mousemove --window "$wid" 30 12 click 1
sleep 0.8
xdotool mousemove --window "$wid" 80 20 click 1
sleep 1.5
import -window root "$out/dialog-audio-settings.png"
stop_all
echo "screenshots in $out"
