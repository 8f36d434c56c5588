#!/usr/bin/env bash
# Plays the built LV2 in a third-party host: jalv on a JACK server of its own
# (dummy backend, 48 kHz, synchronous), fed two notes over JACK MIDI by
# jack_midiseq and recorded by jack_capture. The recording must hold both notes
# at their pitch, at a clear level, finite and below clipping, and the release
# after the last note must fade out before the recording ends.
#
# Usage: jalv_jack_test.sh <bundle>.lv2 <path to velmora_capture_check>
#
# Relies on: `jack_lsp` succeeding once the server answers; jalv exiting
# when its standard input closes; `jack_lsp` listing one port per line and,
# with -c, each connection indented under its port; `jack_midiseq NAME LOOP
# [START NOTE LENGTH]...` looping LOOP samples from its activation, so a loop
# longer than the recording plays the notes once; jack_capture connecting
# itself to the ports given with -p and writing 32-bit float WAV.

source "$(dirname "$0")/host_test_common.sh"

bundle="${1:?usage: jalv_jack_test.sh <bundle>.lv2 <capture checker>}"
checker="${2:?usage: jalv_jack_test.sh <bundle>.lv2 <capture checker>}"
need_dir "$bundle" "the LV2 bundle"
[ -x "$checker" ] || fail "the capture checker is not at '$checker'"
need_tool jackd jalv jack_midiseq jack_capture jack_connect jack_lsp timeout

bundle="$(cd "$bundle" && pwd)"
LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2"
export LV2_PATH

# A server name no other run can share, and no client may start a server itself.
export JACK_DEFAULT_SERVER="velmora-jalv-$$-$RANDOM"
export JACK_NO_START_SERVER=1

rate=48000
synth=velmora
sequencer=velmora-notes

# Two notes, 1 s each: A4 (440 Hz) 1.5 s after the sequencer starts (time to
# connect it), then E5 (659.26 Hz) 2.5 s later, once A4 has mostly faded.
first_start=$((rate * 3 / 2))
second_start=$((first_start + rate * 5 / 2))
note_length=$rate
loop=$((rate * 60))
capture_seconds=10

show_log()
{
    echo "--- $1 ---" >&2
    cat "$2" >&2 || true
}

# Opening a JACK client can fail for a moment while other JACK servers on the
# machine start or stop (their shared registry is busy), so clients are retried.

jack_client()
{
    # Runs a short-lived JACK client, up to five times.
    local i
    for i in 1 2 3 4 5; do
        if "$@"; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

start_client()
{
    # start_client WHAT LOG READY... -- COMMAND...
    # Starts COMMAND in the background (input from $client_stdin, or nothing;
    # output to LOG) and waits up to 20 s for the command READY to succeed. A
    # client that exits before it is ready is started again, three times at
    # most. Sets client_pid.
    local what="$1" log="$2" attempt i
    shift 2
    local ready=()
    while [ "$1" != "--" ]; do
        ready+=("$1")
        shift
    done
    shift

    for attempt in 1 2 3; do
        # 3>&-: only this script may hold jalv's FIFO open for writing.
        "$@" <"${client_stdin:-/dev/null}" >"$log" 2>&1 3>&- &
        client_pid=$!
        started "$client_pid"
        for ((i = 0; i < 200; i++)); do
            if "${ready[@]}" >/dev/null 2>&1; then
                return 0
            fi
            kill -0 "$client_pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$client_pid" 2>/dev/null; then
            show_log "$what output" "$log"
            fail "$what did not get ready within 20 s"
        fi
        echo "$what exited while starting (attempt $attempt):"
        cat "$log"
        sleep 0.5
    done
    fail "$what could not start (its output is above)"
}

port_exists()
{
    jack_lsp | grep -xF "$1" >/dev/null
}

connected()
{
    jack_lsp -c "$1" | grep -E "^[[:space:]]+$2\$" >/dev/null
}

jalv_ready()
{
    port_exists "$synth:in" && port_exists "$synth:audio_out_1" && port_exists "$synth:audio_out_2"
}

# --- The server ---------------------------------------------------------------
start_dummy_jackd "$rate"
jackd_pid=$VELMORA_JACKD_PID

# --- The host, with standard input held open through a FIFO --------------------
mkfifo "$VELMORA_TMP/jalv.stdin"
exec 3<>"$VELMORA_TMP/jalv.stdin"
client_stdin="$VELMORA_TMP/jalv.stdin"
start_client jalv "$VELMORA_TMP/jalv.log" jalv_ready -- jalv -x -n "$synth" "$VELMORA_LV2_URI"
client_stdin=
jalv_pid=$client_pid

# jalv shows the plug-in's ports as JACK ports: one MIDI input, two audio outputs, no audio input.
jack_client jack_lsp -t -p "$synth:" >"$VELMORA_TMP/ports.txt" ||
    fail "jack_lsp cannot list jalv's ports"
awk '/^[^[:space:]]/ { port = $0 } /^[[:space:]]+properties:/ { dir[port] = $2 }
    /^[[:space:]].*(audio|midi)$/ { type[port] = $0 }
    END { for (p in dir) print p, dir[p], type[p] }' "$VELMORA_TMP/ports.txt" | sort >"$VELMORA_TMP/port-summary.txt"
cat "$VELMORA_TMP/port-summary.txt"
audio_inputs="$(grep -c 'input,.*audio' "$VELMORA_TMP/port-summary.txt" || true)"
audio_outputs="$(grep -c 'output,.*audio' "$VELMORA_TMP/port-summary.txt" || true)"
midi_inputs="$(grep -c 'input,.*midi' "$VELMORA_TMP/port-summary.txt" || true)"
[ "$audio_inputs" -eq 0 ] || fail "jalv shows $audio_inputs audio input ports, expected none"
[ "$audio_outputs" -eq 2 ] || fail "jalv shows $audio_outputs audio output ports, expected 2"
[ "$midi_inputs" -eq 1 ] || fail "jalv shows $midi_inputs MIDI input ports, expected 1"

# --- Record, then play the notes ------------------------------------------------
capture="$VELMORA_TMP/capture.wav"
start_client jack_capture "$VELMORA_TMP/capture.log" \
    connected "$synth:audio_out_2" "jack_capture:input2" -- \
    timeout $((capture_seconds + 30)) jack_capture -d "$capture_seconds" --no-stdin -dc \
    -p "$synth:audio_out_1" -p "$synth:audio_out_2" "$capture"
capture_pid=$client_pid

start_client jack_midiseq "$VELMORA_TMP/midiseq.log" port_exists "$sequencer:out" -- \
    jack_midiseq "$sequencer" "$loop" "$first_start" 69 "$note_length" \
    "$second_start" 76 "$note_length"
midiseq_pid=$client_pid
jack_client jack_connect "$sequencer:out" "$synth:in" ||
    fail "cannot connect jack_midiseq to jalv's MIDI input"

capture_status=0
wait "$capture_pid" || capture_status=$?
cat "$VELMORA_TMP/capture.log"
[ "$capture_status" -eq 0 ] || fail "jack_capture exited with status $capture_status"
[ -s "$capture" ] || fail "jack_capture wrote no file"

stop_pid "$midiseq_pid"

# --- The host must still be running, and must quit cleanly when stdin closes ---
kill -0 "$jalv_pid" 2>/dev/null || {
    show_log "jalv output" "$VELMORA_TMP/jalv.log"
    fail "jalv died while playing"
}
exec 3>&-
for ((i = 0; i < 100; i++)); do
    kill -0 "$jalv_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$jalv_pid" 2>/dev/null; then
    show_log "jalv output" "$VELMORA_TMP/jalv.log"
    fail "jalv did not quit within 10 s of its standard input closing"
fi
jalv_status=0
wait "$jalv_pid" || jalv_status=$?
echo "--- jalv output ---"
cat "$VELMORA_TMP/jalv.log"
[ "$jalv_status" -eq 0 ] || fail "jalv exited with status $jalv_status"
if grep -q "JUCE Assertion failure" "$VELMORA_TMP/jalv.log"; then
    fail "the plug-in hit a JUCE assertion inside jalv"
fi

stop_pid "$jackd_pid"

# --- The recording ----------------------------------------------------------------
offset2="$(awk -v a="$first_start" -v b="$second_start" -v r="$rate" 'BEGIN { printf "%.6f", (b - a) / r }')"
length="$(awk -v n="$note_length" -v r="$rate" 'BEGIN { printf "%.6f", n / r }')"
"$checker" "$capture" \
    --note "0:$length:440" \
    --note "$offset2:$length:659.2551" \
    --pitch-tolerance 0.02 --min-rms 0.02 --max-peak 4.0 \
    --silence 1e-4 --tail 0.5 ||
    fail "the recording from jalv does not hold the expected notes (see the checks above)"

echo "PASS: jalv played both notes at pitch, and the release faded out"
