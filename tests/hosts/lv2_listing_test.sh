#!/usr/bin/env bash
# lilv's command-line tools (lilv-utils) must see the built LV2 under our
# absolute URI, as an instrument with a MIDI input, two audio outputs and no
# audio input.
#
# Usage: lv2_listing_test.sh <bundle>.lv2
#
# Relies on: `lv2ls` printing one plug-in URI per line (a file:// URI there
# means the bundle was written with a relative URI); `lv2info URI` printing
# "Class:  <label>", "Bundle:  <file URI>" and, per port, a "Port N:" block whose
# "Type:" lines list the port's classes and whose "Symbol:" line names it;
# `sordi` turning the bundle's Turtle into N-Triples for the MIDI check.

source "$(dirname "$0")/host_test_common.sh"

bundle="${1:?usage: lv2_listing_test.sh <bundle>.lv2}"
need_dir "$bundle" "the LV2 bundle"
need_tool lv2ls lv2info sordi

bundle="$(cd "$bundle" && pwd)"
# Only the build folder and the system LV2 bundles (/usr/lib/lv2): never ~/.lv2.
LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2"
export LV2_PATH

lv2ls >"$VELMORA_TMP/lv2ls.txt" 2>&1 || fail "lv2ls failed: $(cat "$VELMORA_TMP/lv2ls.txt")"

if grep -q '^file://' "$VELMORA_TMP/lv2ls.txt"; then
    grep '^file://' "$VELMORA_TMP/lv2ls.txt" >&2
    fail "lv2ls lists a plug-in under a file:// URI: a bundle was written with a relative URI"
fi
grep -qxF "$VELMORA_LV2_URI" "$VELMORA_TMP/lv2ls.txt" ||
    fail "lv2ls does not list $VELMORA_LV2_URI (it lists: $(tr '\n' ' ' <"$VELMORA_TMP/lv2ls.txt"))"
echo "lv2ls lists $VELMORA_LV2_URI"

info="$VELMORA_TMP/lv2info.txt"
lv2info "$VELMORA_LV2_URI" >"$info" 2>&1 || fail "lv2info failed: $(cat "$info")"
cat "$info"

field()
{
    # The value of the first "Name:   value" line of lv2info's plug-in header.
    sed -n "s/^[[:space:]]*$1:[[:space:]]*//p" "$info" | head -n 1
}

[ "$(field Name)" = "Velmora Synth" ] || fail "lv2info names the plug-in '$(field Name)'"
[ "$(field Class)" = "Instrument Plugin" ] ||
    fail "lv2info gives the class '$(field Class)', expected 'Instrument Plugin' (lv2:InstrumentPlugin)"

# The plug-in lilv found must be the built bundle, not some installed copy.
found_bundle="$(field Bundle)"
expected_bundle="file://${bundle// /%20}/"
[ "$found_bundle" = "$expected_bundle" ] ||
    fail "lilv loaded the plug-in from '$found_bundle', expected '$expected_bundle'"

# Classify each port from the class URIs on its Type lines, e.g. "audio out".
ports="$(awk '
    function flush() {
        if (n) print (audio ? "audio" : "") (atom ? "atom" : "") (control ? "control" : "") \
            " " (input ? "in" : "") (output ? "out" : "")
    }
    /^[[:space:]]*Port [0-9]+:/ { flush(); n = 1; audio = atom = control = input = output = 0; next }
    n && /lv2core#AudioPort$/   { audio = 1 }
    n && /atom#AtomPort$/       { atom = 1 }
    n && /lv2core#ControlPort$/ { control = 1 }
    n && /lv2core#InputPort$/   { input = 1 }
    n && /lv2core#OutputPort$/  { output = 1 }
    END { flush() }' "$info")"

count_ports()
{
    grep -cx "$1" <<<"$ports" || true
}

audio_out="$(count_ports "audio out")"
audio_in="$(count_ports "audio in")"
atom_in="$(count_ports "atom in")"
echo "ports: $audio_out audio outputs, $audio_in audio inputs, $atom_in atom inputs"
[ "$audio_out" -eq 2 ] || fail "expected 2 audio output ports, lv2info shows $audio_out"
[ "$audio_in" -eq 0 ] || fail "expected no audio input port, lv2info shows $audio_in"
[ "$atom_in" -eq 1 ] || fail "expected 1 atom input port, lv2info shows $atom_in"

# That atom input must take MIDI events.
triples="$VELMORA_TMP/plugin.nt"
: >"$triples"
for ttl in "$bundle"/*.ttl; do
    sordi -i turtle -o ntriples "$ttl" "file://$ttl" >>"$triples" 2>"$VELMORA_TMP/sordi.err" ||
        fail "sordi cannot read $ttl: $(cat "$VELMORA_TMP/sordi.err")"
done

atom='http://lv2plug.in/ns/ext/atom#'
lv2='http://lv2plug.in/ns/lv2core#'
midi_ports="$(awk -v supports="<${atom}supports>" -v midi="<http://lv2plug.in/ns/ext/midi#MidiEvent>" \
    '$2 == supports && $3 == midi { print $1 }' "$triples" | sort -u)"
[ -n "$midi_ports" ] || fail "no port of the plug-in declares atom:supports midi:MidiEvent"

midi_inputs=0
for port in $midi_ports; do
    if awk -v p="$port" -v type="<http://www.w3.org/1999/02/22-rdf-syntax-ns#type>" \
        -v input="<${lv2}InputPort>" '$1 == p && $2 == type && $3 == input { found = 1 } END { exit !found }' "$triples"; then
        midi_inputs=$((midi_inputs + 1))
    fi
done
[ "$midi_inputs" -eq 1 ] || fail "expected 1 input port that takes MIDI events, found $midi_inputs"

# Units and groups of the parameters: the unit of each plain value (none for
# fractions and gains, which hosts get as texts in % and dB) and the editor's
# section as a group with its name.
plug="<$VELMORA_LV2_URI:"
object_of()
{
    # The object of the triple "<subject> <predicate> ?", or empty.
    awk -v s="$1" -v p="$2" '$1 == s && $2 == p { $1 = $2 = ""; sub(/^ +/, ""); sub(/ \.$/, ""); print; exit }' "$triples"
}
while read -r id unit group name; do
    actual_unit="$(object_of "$plug$id>" "<http://lv2plug.in/ns/extensions/units#unit>")"
    if [ "$unit" = - ]; then
        [ -z "$actual_unit" ] || fail "$id has the unit $actual_unit, expected none"
    else
        [ "$actual_unit" = "<http://lv2plug.in/ns/extensions/units#$unit>" ] ||
            fail "$id has the unit '$actual_unit', expected units:$unit"
    fi
    actual_group="$(object_of "$plug$id>" "<http://lv2plug.in/ns/ext/port-groups#group>")"
    [ "$actual_group" = "$plug$group>" ] || fail "$id is in the group '$actual_group', expected $group"
    actual_name="$(object_of "$plug$group>" "<${lv2}name>")"
    [ "$actual_name" = "\"$name\"" ] || fail "the group $group is named $actual_name, expected \"$name\""
done <<'EOF'
algorithm - paramgroup_algorithm Algorithm
op1_attack s paramgroup_operator1 Operator 1
op3_fine cent paramgroup_operator3 Operator 3
op4_level - paramgroup_operator4 Operator 4
pitch_depth semitone12TET paramgroup_pitch_envelope Pitch Envelope
lfo_rate hz paramgroup_lfo LFO
filter_cutoff hz paramgroup_filter Filter
rev_mix - paramgroup_reverb Reverb
dly_time ms paramgroup_delay Delay
cho_rate hz paramgroup_chorus Chorus
master - paramgroup_master Master
bend_range semitone12TET paramgroup_master Master
macro_space - paramgroup_macros Macros
op2_velocity - paramgroup_velocity Velocity
pressure_vibrato - paramgroup_expression LFO Amount and Pressure
glide_time s paramgroup_voice Voice
EOF
grouped="$(awk -v p="<http://lv2plug.in/ns/ext/port-groups#group>" -v g="$plug"paramgroup_ \
    '$2 == p && index($3, g) == 1' "$triples" | wc -l)"
[ "$grouped" -eq 70 ] || fail "$grouped parameters are in a group, expected all 70"
echo "units and groups: as the editor shows them, all 70 parameters grouped"

# The latency port keeps the unit JUCE gives it.
latency_port="$(awk '$2 == "<http://lv2plug.in/ns/lv2core#designation>" &&
    $3 == "<http://lv2plug.in/ns/lv2core#latency>" { print $1 }' "$triples")"
[ -n "$latency_port" ] || fail "no latency port"
latency_unit="$(awk -v s="$latency_port" '$1 == s &&
    $2 == "<http://lv2plug.in/ns/extensions/units#unit>" { print $3 }' "$triples")"
[ "$latency_unit" = "<http://lv2plug.in/ns/extensions/units#frame>" ] ||
    fail "the latency port has the unit '$latency_unit', expected units:frame"
echo "latency port: in frames"

echo "PASS: lilv lists $VELMORA_LV2_URI as an Instrument Plugin with 1 MIDI input, 2 audio outputs and no audio input"
