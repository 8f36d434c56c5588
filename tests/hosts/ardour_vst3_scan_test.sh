#!/usr/bin/env bash
# Ardour's VST3 scanner must find exactly one plug-in in the built bundle: our
# instrument, with one MIDI input, no audio input and two audio outputs.
#
# Usage: ardour_vst3_scan_test.sh <bundle>.vst3
#
# The scanner prints one <VST3Info .../> element per plug-in it indexes, with
# the attributes name, vendor, category, version, n_inputs, n_outputs,
# n_aux_inputs, n_aux_outputs, n_midi_inputs and n_midi_outputs, and an
# "[Info]: Found Plugin: <name>" line for each; its errors and warnings start
# with "[ERROR]: " and "[WARNING]: ".

source "$(dirname "$0")/host_test_common.sh"

bundle="${1:?usage: ardour_vst3_scan_test.sh <bundle>.vst3}"
need_dir "$bundle" "the VST3 bundle"

ardour_lib=/usr/lib/ardour7
scanner="$ardour_lib/ardour-vst3-scanner"
[ -x "$scanner" ] || fail "Ardour's VST3 scanner is not at $scanner (Debian package 'ardour')"

out="$VELMORA_TMP/scan.txt"
status=0
LD_LIBRARY_PATH="$ardour_lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    timeout 60 "$scanner" -f -v "$bundle" >"$out" 2>&1 || status=$?
cat "$out"

[ "$status" -eq 0 ] || fail "ardour-vst3-scanner exited with status $status"

if grep -qE '^\[(ERROR|WARNING)\]: ' "$out"; then
    fail "ardour-vst3-scanner reported an error or a warning (see above)"
fi

found="$(grep -c '^\[Info\]: Found Plugin: ' "$out" || true)"
[ "$found" -eq 1 ] || fail "expected the scanner to find 1 plug-in, it found $found"
grep -qx '\[Info\]: Found Plugin: Velmora Synth' "$out" ||
    fail "the plug-in found is not called 'Velmora Synth'"

infos="$(grep -c '<VST3Info ' "$out" || true)"
[ "$infos" -eq 1 ] || fail "expected one <VST3Info> element, got $infos"
info="$(grep '<VST3Info ' "$out")"

attribute()
{
    # The value of attribute $1 in the <VST3Info> element, or "<missing>".
    local value
    value="$(sed -n "s/.* $1=\"\([^\"]*\)\".*/\1/p" <<<"$info")"
    echo "${value:-<missing>}"
}

expect()
{
    local actual
    actual="$(attribute "$1")"
    [ "$actual" = "$2" ] || fail "VST3Info $1 is '$actual', expected '$2'"
}

expect name "Velmora Synth"
expect vendor "Zorvek"
expect version "1.0.0"
expect n_inputs 0
expect n_aux_inputs 0
expect n_outputs 2
expect n_aux_outputs 0
expect n_midi_inputs 1
expect n_midi_outputs 0

category="$(attribute category)"
[[ "|$category|" == *"|Instrument|"* ]] ||
    fail "VST3Info category '$category' does not include 'Instrument'"

echo "PASS: Ardour's scanner sees one instrument (category $category) with 1 MIDI input, 0 audio inputs and 2 outputs"
