#!/usr/bin/env bash
# The standalone starts without a word from libjack on a machine where no JACK
# server runs: JUCE's JACK device type probes for a server on every device scan,
# and libjack used to print "Cannot connect to server socket ... jack server is
# not running or cannot be started" for each probe.
#
# The standalone runs for a few seconds on a private Xvfb, with a JACK server
# name that no server has, and is then asked to quit (SIGTERM).
#
# Usage: standalone_quiet_jack_test.sh <standalone executable>

source "$(dirname "$0")/host_test_common.sh"

app="${1:?usage: standalone_quiet_jack_test.sh <standalone executable>}"
[ -x "$app" ] || fail "no standalone at '$app'"
need_tool Xvfb timeout

start_private_xvfb 1280x1024

export JACK_DEFAULT_SERVER="velmora-hosts-no-server-$$" JACK_NO_START_SERVER=1
status=0
timeout -s TERM 5 "$app" >"$VELMORA_TMP/out.txt" 2>&1 || status=$?
# timeout's 124 is the expected end: the standalone was still running.
[ "$status" -eq 124 ] || [ "$status" -eq 0 ] || {
    cat "$VELMORA_TMP/out.txt" >&2
    fail "the standalone ended with status $status"
}

if grep -iE "jack|Cannot connect to server" "$VELMORA_TMP/out.txt" >&2; then
    fail "the standalone printed libjack's messages at start (above)"
fi
echo "PASS: the standalone started and quit without printing anything of libjack"
