#!/usr/bin/env bash
# A factory preset loaded by a third-party host sounds like the same preset
# recalled inside the plug-in. jalv (on a private synchronous JACK server,
# dummy backend; its GTK front end on a private Xvfb, since only that one takes
# --preset: the console's "preset" command cannot read a URI with a hyphen)
# loads the LV2 preset "Bass — Dub Sub" at start and plays one note from jack_midiseq, recorded by
# jack_capture; velmora-render plays the same note through the real processor
# after recalling that preset from the bank. velmora_render_compare then asks
# for the same level (0.5 dB) and the same third-octave spectrum (1.5 dB in
# every band within 40 dB of the loudest) over the held note. A render of the
# neighbouring preset must fail the same comparison, so the tolerance means
# something.
#
# Usage: jalv_preset_render_test.sh <bundle>.lv2 <velmora-render> <velmora_render_compare>

source "$(dirname "$0")/host_test_common.sh"

bundle="${1:?usage: jalv_preset_render_test.sh <bundle>.lv2 <velmora-render> <compare>}"
renderer="${2:?usage: jalv_preset_render_test.sh <bundle>.lv2 <velmora-render> <compare>}"
compare="${3:?usage: jalv_preset_render_test.sh <bundle>.lv2 <velmora-render> <compare>}"
need_dir "$bundle" "the LV2 bundle"
[ -x "$renderer" ] || fail "velmora-render is not at '$renderer'"
[ -x "$compare" ] || fail "velmora_render_compare is not at '$compare'"
need_tool jackd jalv.gtk3 Xvfb jack_midiseq jack_capture jack_connect jack_lsp timeout

export LV2_PATH="$(lv2_bundle_copy "$bundle")"
export JACK_DEFAULT_SERVER="velmora-preset-$$-$RANDOM"
export JACK_NO_START_SERVER=1

rate=48000
preset_index=5
preset_uri="$VELMORA_LV2_URI:factory-preset-005"
note=45 # A2, a bass note for a bass preset
velocity=64
synth=velmora
sequencer=velmora-notes

port_exists() { jack_lsp | grep -xF "$1" >/dev/null; }
connected() { jack_lsp -c "$1" | grep -E "^[[:space:]]+$2\$" >/dev/null; }

# --- The in-plugin side: the preset recalled from the bank, the note from a MIDI file.
# One track, 480 ticks a beat at 120 bpm: note on at 0, note off 960 ticks (1 s) later.
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk\x00\x00\x00\x0d\x00\x90%b%b\x87\x40\x80%b\x00\x00\xff\x2f\x00' \
    "\\x$(printf %02x "$note")" "\\x$(printf %02x "$velocity")" "\\x$(printf %02x "$note")" >"$VELMORA_TMP/note.mid"
for index in "$preset_index" $((preset_index + 1)); do
    "$renderer" --preset "$index" --midi "$VELMORA_TMP/note.mid" --sample-rate "$rate" --block-size 256 \
        --tail 3 --out "$VELMORA_TMP/plugin-$index.wav" >"$VELMORA_TMP/render-$index.log" 2>&1 || {
        cat "$VELMORA_TMP/render-$index.log" >&2
        fail "velmora-render could not render preset $index"
    }
done

# --- The host side -------------------------------------------------------------------
start_dummy_jackd "$rate"
start_private_xvfb 800x600

jalv.gtk3 -g --jack-name "$synth" --preset="$preset_uri" "$VELMORA_LV2_URI" >"$VELMORA_TMP/jalv.log" 2>&1 &
started $!
jalv_pid=$!
wait_for 300 port_exists "$synth:audio_out_2" || {
    cat "$VELMORA_TMP/jalv.log" >&2
    fail "jalv did not show its ports within 30 s"
}
# A moment for the restored state to reach the audio thread.
sleep 1
kill -0 "$jalv_pid" 2>/dev/null || {
    cat "$VELMORA_TMP/jalv.log" >&2
    fail "jalv died while loading the preset"
}

capture="$VELMORA_TMP/jalv.wav"
timeout 60 jack_capture -d 6 --no-stdin -dc -p "$synth:audio_out_1" -p "$synth:audio_out_2" "$capture" \
    >"$VELMORA_TMP/capture.log" 2>&1 &
started $!
capture_pid=$!
wait_for 200 connected "$synth:audio_out_2" "jack_capture:input2" || {
    cat "$VELMORA_TMP/capture.log" >&2
    fail "jack_capture did not connect within 20 s"
}

# The note 1 s after the sequencer starts, held 1 s; the loop is longer than the recording.
jack_midiseq "$sequencer" $((rate * 60)) "$rate" "$note" "$rate" >"$VELMORA_TMP/midiseq.log" 2>&1 &
started $!
midiseq_pid=$!
wait_for 200 port_exists "$sequencer:out" || fail "jack_midiseq did not show its port"
jack_connect "$sequencer:out" "$synth:in" || fail "cannot connect jack_midiseq to jalv"

capture_status=0
wait "$capture_pid" || capture_status=$?
[ "$capture_status" -eq 0 ] || {
    cat "$VELMORA_TMP/capture.log" >&2
    fail "jack_capture exited with status $capture_status"
}
stop_pid "$midiseq_pid"
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv died while playing"
stop_pid "$jalv_pid"
if grep -q "JUCE Assertion failure" "$VELMORA_TMP/jalv.log"; then
    fail "the plug-in hit a JUCE assertion inside jalv"
fi

# --- Compare: the held note, from just after its attack to its note-off --------------
compare_args=(--start 0.05 --seconds 0.9 --level-db 0.5 --band-db 1.5 --floor-db 40)
echo "jalv with the LV2 preset against the processor with the same preset:"
"$compare" "$capture" "$VELMORA_TMP/plugin-$preset_index.wav" "${compare_args[@]}" ||
    fail "jalv playing the LV2 preset does not sound like the preset recalled in the plug-in"
echo "jalv with the LV2 preset against the processor with the next preset (must differ):"
if "$compare" "$capture" "$VELMORA_TMP/plugin-$((preset_index + 1)).wav" "${compare_args[@]}"; then
    fail "the comparison cannot tell the preset from its neighbour; it proves nothing"
fi

echo "PASS: jalv playing the LV2 preset sounds like the preset recalled in the plug-in"
