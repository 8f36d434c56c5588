#!/usr/bin/env bash
# Ardour keeps the LV2 plug-in's values through a saved and reloaded session.
#
# ardour7-lua (Ardour 7.3, headless, dummy backend, HOME and LV2_PATH private)
# creates a session with two MIDI tracks holding the built LV2: on "Values" it
# sets Master, Cutoff and two choices through its own LV2 property controls, on
# "Preset" it loads the factory preset "Bass — Dub Sub" through its preset
# menu's mechanism; it saves and quits. A second ardour7-lua process loads the
# session, lets it run, saves it again and quits.
#
# What is checked, after each save: the plug-in state Ardour wrote for each
# track (the session's plugins/<processor>/<state-dir>/state.ttl), restored
# into the real processor by velmora_state_probe, holds
#   - on "Values": the values that were set, and every other parameter at the
#     default the TTL declares (not 0);
#   - on "Preset": exactly the preset's own values, with that preset current.
# The second save is made by a process that only loaded the session, so it
# shows what the plug-in instance held after Ardour restored it.
#
# A run of ardour7-lua that aborts on Ardour's known port registration fault
# at start-up (see known_port_fault) is repeated once, and the test says so.
#
# Ardour 7.3's own property controls (what its generic editor and automation
# lanes start from) are printed for information and not checked: it sends the
# plug-in values the user sets but takes only path-valued patch:Set messages
# from a plug-in, so after a reload they read 0 whatever the plug-in reports.
#
# Usage: ardour_session_test.sh <bundle>.lv2 <path to velmora_state_probe>

source "$(dirname "$0")/host_test_common.sh"
export LC_ALL=C

bundle="${1:?usage: ardour_session_test.sh <bundle>.lv2 <state probe>}"
probe="${2:?usage: ardour_session_test.sh <bundle>.lv2 <state probe>}"
need_dir "$bundle" "the LV2 bundle"
[ -x "$probe" ] || fail "the state probe is not at '$probe'"
need_tool ardour7-lua timeout awk join

lua="$(cd "$(dirname "$0")" && pwd)/ardour_session.lua"
export LV2_PATH="$(lv2_bundle_copy "$bundle")"
uri="$VELMORA_LV2_URI"
ttl="$LV2_PATH/velmora-synth.lv2/dsp.ttl"
presets_ttl="$LV2_PATH/velmora-synth.lv2/presets.ttl"
preset_uri="$uri:factory-preset-005"
preset_index=5
folder="$VELMORA_TMP/session"
name=velmora

# The values set on "Values": the master level, the filter cutoff, and two
# choices (algorithm 4 of 10, band-pass filter), none of them a default.
settings=(master=0.5 filter_cutoff=1234 algorithm=3 filter_type=2)

# Every parameter's default, as the TTL declares it: "<parameter id> <default>".
awk '/^plug:/ { p = substr($1, 6); next } /^$/ { p = "" } p != "" && /lv2:default/ { v = $2; sub(/;$/, "", v); print p, v }' "$ttl" |
    sort >"$VELMORA_TMP/defaults.txt"
[ "$(wc -l <"$VELMORA_TMP/defaults.txt")" -eq 70 ] || fail "the TTL does not declare 70 parameter defaults"

# The values set, then the defaults for every other parameter: what "Values" must hold.
printf '%s\n' "${settings[@]}" | tr '=' ' ' | sort >"$VELMORA_TMP/set.txt"
join -v 1 "$VELMORA_TMP/defaults.txt" "$VELMORA_TMP/set.txt" | cat - "$VELMORA_TMP/set.txt" |
    sort >"$VELMORA_TMP/expected-values.txt"

# The preset's own values, from the state the bundle carries for it.
"$probe" "$presets_ttl" "$preset_uri" >"$VELMORA_TMP/preset-probe.txt" ||
    fail "the state probe cannot read the preset $preset_uri from the bundle"
grep -qx "preset $preset_index" "$VELMORA_TMP/preset-probe.txt" ||
    fail "the bundle's state for $preset_uri does not make preset $preset_index current"
grep -v '^preset ' "$VELMORA_TMP/preset-probe.txt" | sort >"$VELMORA_TMP/expected-preset.txt"

# Ardour 7.3's own start-up fault: on a loaded machine, while it creates or
# loads a track with its instrument, it now and then finds one of the track's
# new output ports already registered in its backend ("register_port: Port
# already exists: (:Preset/audio_out 1)", always the second track's) and
# aborts: in about one create in sixteen with six of these tests side by side.
# Every run has a session folder, HOME and dummy engine of its own and unique
# track names; naming the engine's client, or pausing between the two tracks,
# did not avoid it. The process that hit exactly this fault is run once more.
known_port_fault()
{
    # known_port_fault LOG STATUS: whether the run ended in exactly that fault.
    [ "$2" -eq 134 ] &&
        grep -qE '^\[ERROR\]: [^ ]*::register_port: Port already exists: \([^ ]*:(Values|Preset)/(audio_out|midi_in) [0-9]+\)$' "$1"
}

run_ardour()
{
    # run_ardour STEP ARGS...: one ardour7-lua process; its output in $VELMORA_TMP/ardour-STEP.log.
    local step="$1" log="$VELMORA_TMP/ardour-$1.log" status=0 attempt
    shift
    for attempt in 1 2; do
        status=0
        if [ "$step" = create ]; then
            rm -rf "$folder" # a session the aborted run began
        fi
        timeout 180 ardour7-lua "$lua" "$step" "$folder" "$name" "$uri" "$@" >"$log" 2>&1 || status=$?
        if [ "$attempt" -eq 1 ] && known_port_fault "$log" "$status"; then
            echo "retrying once: ardour7-lua ($step) hit Ardour's known start-up fault:" \
                "$(grep -m1 'Port already exists' "$log")"
            continue
        fi
        break
    done
    # Ardour's own chatter, minus its complaints about the MIDI name files it ships.
    grep -E '^(plugin|preset|ERROR|Error|FAIL)' "$log" || true
    if [ "$status" -ne 0 ] || grep -qE '^(ERROR|Error)' "$log"; then
        cat "$log" >&2
        fail "ardour7-lua ($step) failed with status $status"
    fi
    if grep -q "JUCE Assertion failure" "$log"; then
        fail "the plug-in hit a JUCE assertion inside Ardour ($step)"
    fi
}

same_values()
{
    # same_values EXPECTED ACTUAL WHAT: both "<id> <value>" lists, equal within a
    # relative 1e-5 (the values pass through text and float conversions).
    local differences
    differences="$(join -a 1 -a 2 -e '<none>' -o 0,1.2,2.2 "$1" "$2" |
        awk '$2 == "<none>" || $3 == "<none>" { print; next }
             { d = $2 - $3; if (d < 0) d = -d; m = $2 < 0 ? -$2 : $2; if (d > 1e-5 * (1 + m)) print }')"
    [ -z "$differences" ] || fail "$3 (id, expected, found): $(tr '\n' ';' <<<"$differences")"
}

check_saved_states()
{
    # check_saved_states STEP: the states in the session Ardour saved last.
    local step="$1" log="$VELMORA_TMP/ardour-$1.log" session_file="$folder/$name.ardour"
    [ -f "$session_file" ] || fail "Ardour wrote no session file ($step)"
    local track id state_dir state
    for track in Values Preset; do
        id="$(awk -v t="$track" '$1 == "plugin" && $2 == t { print $3 }' "$log")"
        [ -n "$id" ] || fail "Ardour did not report the plug-in of track $track ($step)"
        state_dir="$(awk -v id="$id" '
            index($0, "<Processor id=\"" id "\"") { on = 1 }
            on && match($0, /state-dir="[^"]*"/) { print substr($0, RSTART + 11, RLENGTH - 12); exit }' "$session_file")"
        [ -n "$state_dir" ] || fail "the session names no state folder for processor $id ($step)"
        state="$folder/plugins/$id/$state_dir/state.ttl"
        [ -f "$state" ] || fail "the plug-in state $state that the session names is missing ($step)"

        "$probe" "$state" >"$VELMORA_TMP/$step-$track.txt" ||
            fail "the state Ardour saved for track $track does not restore ($step)"
        grep -v '^preset ' "$VELMORA_TMP/$step-$track.txt" | sort >"$VELMORA_TMP/$step-$track-values.txt"
        case "$track" in
        Values)
            same_values "$VELMORA_TMP/expected-values.txt" "$VELMORA_TMP/$step-$track-values.txt" \
                "track Values after $step does not hold the values set and the defaults"
            ;;
        Preset)
            same_values "$VELMORA_TMP/expected-preset.txt" "$VELMORA_TMP/$step-$track-values.txt" \
                "track Preset after $step does not hold the preset's values"
            grep -qx "preset $preset_index" "$VELMORA_TMP/$step-$track.txt" ||
                fail "after $step the plug-in on track Preset shows '$(head -n1 "$VELMORA_TMP/$step-$track.txt")', expected preset $preset_index current"
            ;;
        esac
        echo "$step: the state saved for track $track ($state_dir) holds the expected values"
    done
}

# --- 1. Create, set, save --------------------------------------------------------
run_ardour create "$preset_uri" "${settings[@]}"
for setting in "${settings[@]}"; do
    id="${setting%%=*}"
    held="$(awk -v id="$id" '$1 == "control" && $2 == "Values" && $3 == id { print $4 }' "$VELMORA_TMP/ardour-create.log")"
    awk -v a="$held" -v b="${setting#*=}" 'BEGIN { d = a - b; exit !(a != "" && d * d < 1e-8) }' ||
        fail "Ardour's control $id holds '${held:-nothing}' after setting ${setting#*=}"
done
grep -qxF "preset Preset Bass — Dub Sub" "$VELMORA_TMP/ardour-create.log" ||
    fail "Ardour does not report 'Bass — Dub Sub' as the preset loaded on track Preset"
check_saved_states create

# --- 2. Load in a new process, save again ------------------------------------------
run_ardour reload
check_saved_states reload
zeros="$(awk '$1 == "control" && $4 == 0' "$VELMORA_TMP/ardour-reload.log" | wc -l)"
echo "for information: after the reload $zeros of Ardour's $(grep -c '^control ' "$VELMORA_TMP/ardour-reload.log") LV2 property controls read 0"

echo "PASS: Ardour saved and reloaded the values set on the LV2, the defaults of the others, and a factory preset as current"
