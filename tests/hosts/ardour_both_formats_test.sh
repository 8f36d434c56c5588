#!/usr/bin/env bash
# Ardour with the VST3 and the LV2 in one session, on a JACK server: it lists
# the factory presets for the VST3, loads one, keeps it through a saved and
# reloaded session, and neither process aborts or reports heap corruption (as
# Ardour did with both formats loaded, before the modules stopped exporting our
# code).
#
# An edit made through Ardour after the preset comes back as edited: Ardour
# 7.3 sets the saved program just before it restores the saved state, and the
# plug-in lets the state win over that program change.
#
# ardour7-lua (Ardour 7.3, headless, HOME private) on a private jackd (dummy
# driver) creates the session with a "VST3" and an "LV2" MIDI track, loads
# "Bass — Dub Sub" from Ardour's preset list on the VST3, sets its "Op 1 Level"
# after that, rolls the transport, saves and quits; a second process loads the
# session, rolls, saves and quits. The VST3's 70 parameters as the reloaded
# Ardour holds them must equal what the first process held, the edited "Op 1
# Level" included.
#
# Usage: ardour_both_formats_test.sh <bundle>.vst3 <bundle>.lv2 [cycles]

source "$(dirname "$0")/host_test_common.sh"
export LC_ALL=C

vst3="${1:?usage: ardour_both_formats_test.sh <bundle>.vst3 <bundle>.lv2 [cycles]}"
lv2="${2:?usage: ardour_both_formats_test.sh <bundle>.vst3 <bundle>.lv2 [cycles]}"
cycles="${3:-1}"
need_dir "$vst3" "the VST3 bundle"
need_dir "$lv2" "the LV2 bundle"
need_tool ardour7-lua jackd jack_lsp timeout

ardour_lib=/usr/lib/ardour7
lua="$(cd "$(dirname "$0")" && pwd)/ardour_both_formats.lua"
export LV2_PATH="$(lv2_bundle_copy "$lv2")"
mkdir -p "$HOME/.vst3"
cp -R "$vst3" "$HOME/.vst3/"
# Ardour lists a VST3 from its scanner's cache once its own plug-in search has
# met the bundle: a first process that looks for the plug-in records it (its
# own scan of it fails headless), the scanner then writes the cache.
cat >"$VELMORA_TMP/warm-up.lua" <<'LUA'
AudioEngine:set_backend("None (Dummy)", "", "")
create_session(arg[1], "warm-up", 48000)
ARDOUR.LuaAPI.new_plugin_info("Velmora Synth", ARDOUR.PluginType.VST3)
close_session()
LUA
timeout 60 ardour7-lua "$VELMORA_TMP/warm-up.lua" "$VELMORA_TMP/warm-up" >"$VELMORA_TMP/warm-up.log" 2>&1 ||
    fail "ardour7-lua does not start: $(cat "$VELMORA_TMP/warm-up.log")"
LD_LIBRARY_PATH="$ardour_lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    timeout 60 "$ardour_lib/ardour-vst3-scanner" -q -f "$HOME/.vst3/$(basename "$vst3")" ||
    fail "Ardour's VST3 scanner failed on the bundle"

# The server's name is the same on every run from one build folder: JACK keeps
# a server that died without unregistering in its registry of eight until a
# server of the same name starts again, so a name per run could fill it.
export JACK_DEFAULT_SERVER="velmora-ardour-$(pwd | md5sum | cut -c1-12)" JACK_NO_START_SERVER=1
start_dummy_jackd 48000

preset="Bass — Dub Sub"
level=0.25

run_ardour()
{
    # run_ardour STEP ARGS...: one ardour7-lua process; its output in $VELMORA_TMP/ardour-STEP.log.
    local step="$1" log="$VELMORA_TMP/ardour-$1.log" status=0
    shift
    timeout 180 ardour7-lua "$lua" "$step" "$VELMORA_TMP/session" velmora "$VELMORA_LV2_URI" "$@" >"$log" 2>&1 ||
        status=$?
    if [ "$status" -ne 0 ] || grep -qE '^(ERROR|Error)|corrupted|free\(\)|double free|malloc\(\)' "$log"; then
        cat "$log" >&2
        fail "ardour7-lua ($step) failed with status $status"
    fi
    # JUCE's VST3 wrapper asserts when Ardour 7.3 activates a bus while the
    # plug-in is active (at session close), a host fault; every other JUCE
    # assertion fails the test.
    if grep "JUCE Assertion failure" "$log" | grep -vq "juce_VST3_Wrapper.cpp:3142"; then
        grep "JUCE Assertion failure" "$log" >&2
        fail "the plug-in hit a JUCE assertion inside Ardour ($step)"
    fi
    grep '^param VST3 ' "$log" | awk '{ print $3, $4 }' >"$VELMORA_TMP/$step-params.txt"
    [ "$(wc -l <"$VELMORA_TMP/$step-params.txt")" -eq 70 ] || fail "Ardour reported no VST3 parameters ($step)"
}

for cycle in $(seq "$cycles"); do
    rm -rf "$VELMORA_TMP/session"
    run_ardour create "$preset" "$level"
    presets="$(awk '$1 == "presets" { print $2 }' "$VELMORA_TMP/ardour-create.log")"
    [ "$presets" = 128 ] || fail "Ardour lists ${presets:-no} presets for the VST3, expected the 128 factory presets"
    grep -qxF "preset VST3 $preset" "$VELMORA_TMP/ardour-create.log" ||
        fail "Ardour does not report '$preset' as the preset loaded on the VST3"
    held="$(awk '$3 == 4 { print $4 }' "$VELMORA_TMP/ardour-create.log" | head -n1)"
    awk -v a="$held" -v b="$level" 'BEGIN { d = a - b; exit !(a != "" && d * d < 1e-10) }' ||
        fail "the VST3's Op 1 Level is '$held' after setting $level"

    run_ardour reload
    differences="$(join -a 1 -a 2 -e '<none>' -o 0,1.2,2.2 "$VELMORA_TMP/create-params.txt" "$VELMORA_TMP/reload-params.txt" |
        awk '{ d = $2 - $3; if ($2 == "<none>" || $3 == "<none>" || d * d > 1e-10) print }')"
    [ -z "$differences" ] ||
        fail "after the reload the VST3 holds other values (index, saved, reloaded): $(tr '\n' ';' <<<"$differences")"
    reloaded="$(awk '$1 == 4 { print $2 }' "$VELMORA_TMP/reload-params.txt")"
    awk -v a="$reloaded" -v b="$level" 'BEGIN { d = a - b; exit !(a != "" && d * d < 1e-10) }' ||
        fail "the edit made after the preset is lost: Op 1 Level reads '$reloaded' after the reload, set to $level"
    grep -qxF "preset VST3 $preset" "$VELMORA_TMP/ardour-reload.log" ||
        fail "after the reload Ardour does not report '$preset' as the VST3's preset"
    echo "cycle $cycle: 128 presets listed, '$preset' loaded, the edit after it (Op 1 Level $level) and the rest kept through the reload"
done

echo "PASS: Ardour on JACK with both formats listed, loaded and reloaded the VST3's presets and an edit after one, without an abort ($cycles cycle(s))"
